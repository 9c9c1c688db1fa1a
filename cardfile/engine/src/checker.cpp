// The checker reads the files slot by slot with its own reads (never through
// the engine's fatal path) and decodes them with the layout code the engine
// uses.
#include "parta/cardfile/checker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "parta/cp866.h"

namespace parta::cardfile {
namespace {

struct Entry {
  std::array<char, kMaxKeyLen> text{};
  std::uint8_t length = 0;
  std::int32_t rec_no = 0;
  std::string_view key() const { return {text.data(), length}; }
};

// A file of fixed-size slots read as it is on disk.
class SlotFile {
 public:
  int Open(std::string_view name) {
    const int rc = file_.Open(name, dos::Access::Read);
    if (rc == 0) file_.Size(length_);
    return rc;
  }
  std::int64_t length() const { return length_; }
  bool Read(std::int64_t offset, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    return file_.Seek(offset) == 0 && file_.Read(out.data(), out.size(), got) == 0 &&
           got == out.size();
  }

 private:
  dos::File file_;
  std::int64_t length_ = 0;
};

// What the record-file part of a check found out.
struct FileFacts {
  FileHeader header;
  std::int32_t slot_count = 0;
  std::vector<char> free;  // per slot: in the free chain
};

std::string Quoted(std::string_view cp866) { return "\"" + to_utf8(cp866) + "\""; }

class Checker {
 public:
  explicit Checker(CheckReport& report) : report_(report) {}

  // Header, length and free chain. False when the file cannot be read as a
  // record file of slot size `size` at all.
  bool CheckRecordFile(SlotFile& file, const std::string& name, std::uint16_t size, bool is_index,
                       FileFacts& facts) {
    std::vector<std::uint8_t> slot(size);
    if (file.length() < static_cast<std::int64_t>(kHeaderSize) ||
        !file.Read(0, std::span(slot).first(
                          std::min<std::size_t>(size, static_cast<std::size_t>(file.length()))))) {
      Problem(name, "header missing: the file is " + std::to_string(file.length()) + " bytes long");
      return false;
    }
    facts.header = DecodeHeader(slot);
    if (facts.header.record_size != size) {
      Problem(name, "record size " + std::to_string(facts.header.record_size) + " in the header, " +
                        std::to_string(size) + " expected");
      return false;
    }
    if (file.length() % size != 0)
      Problem(name, "length " + std::to_string(file.length()) + " is not a whole number of " +
                        std::to_string(size) + "-byte slots");
    facts.slot_count = static_cast<std::int32_t>(
        std::min<std::int64_t>(file.length() / size, std::int64_t{1} << 30));
    if (file.length() >= size &&
        std::any_of(slot.begin() + kHeaderSize, slot.end(), [](std::uint8_t b) { return b; }))
      Problem(name, "header: bytes after offset 14 are not zero");
    if (!is_index && facts.header.root_page != 0)
      Problem(name,
              "header: root page " + std::to_string(facts.header.root_page) + " in a data file");
    CheckFreeChain(file, name, size, facts);
    return true;
  }

  void CheckFreeChain(SlotFile& file, const std::string& name, std::uint16_t size,
                      FileFacts& facts) {
    facts.free.assign(static_cast<std::size_t>(facts.slot_count), 0);
    std::uint8_t link_bytes[4];
    std::int32_t slot = facts.header.free_head;
    std::int32_t walked = 0;
    while (slot != kNoFreeSlot) {
      if (slot < 1 || slot >= facts.slot_count) {
        Problem(name, "free chain: link to slot " + std::to_string(slot) +
                          " outside the file (after " + std::to_string(walked) + " slots)");
        return;
      }
      if (facts.free[static_cast<std::size_t>(slot)]) {
        Problem(name, "free chain: loops back to slot " + std::to_string(slot));
        return;
      }
      facts.free[static_cast<std::size_t>(slot)] = 1;
      ++walked;
      if (!file.Read(static_cast<std::int64_t>(slot) * size, link_bytes)) {
        Problem(name, "free chain: slot " + std::to_string(slot) + " cannot be read");
        return;
      }
      slot = GetInt32(link_bytes);
    }
    if (walked != facts.header.free_count)
      Problem(name, "free chain: " + std::to_string(walked) + " slots, the header counts " +
                        std::to_string(facts.header.free_count));
  }

  void CheckData(std::string_view data_file, std::uint16_t record_size, bool keep_records) {
    const std::string name(data_file);
    SlotFile file;
    if (const int rc = file.Open(data_file)) {
      CannotOpen(name, rc);
      return;
    }
    FileFacts facts;
    if (!CheckRecordFile(file, name, record_size, false, facts)) return;
    data_ok_ = true;
    data_slots_ = facts.slot_count;
    live_.assign(static_cast<std::size_t>(facts.slot_count), 0);
    if (keep_records) records_.resize(static_cast<std::size_t>(facts.slot_count));
    std::vector<std::uint8_t> record(record_size);
    std::int32_t live = 0;
    for (std::int32_t slot = 1; slot < facts.slot_count; ++slot) {
      if (facts.free[static_cast<std::size_t>(slot)]) continue;
      if (!file.Read(static_cast<std::int64_t>(slot) * record_size, record)) {
        Problem(name, "slot " + std::to_string(slot) + " cannot be read");
        continue;
      }
      const std::int32_t status = GetInt32(record.data() + kStatusOffset);
      if (status != 0) {
        Problem(name, "slot " + std::to_string(slot) + " is neither free nor live (status " +
                          std::to_string(status) + ")");
        continue;
      }
      live_[static_cast<std::size_t>(slot)] = 1;
      if (keep_records) records_[static_cast<std::size_t>(slot)] = record;
      ++live;
    }
    report_.summary.push_back(name + ": " + std::to_string(live) + " live records, " +
                              std::to_string(facts.header.free_count) + " free slots, " +
                              std::to_string(facts.slot_count) + " slots");
  }

  void CheckIndex(const IndexToCheck& ix) {
    const std::string& name = ix.file;
    if (ix.key_length > kMaxKeyLen) {
      Problem(name, "key length " + std::to_string(ix.key_length) + " is above 30");
      return;
    }
    SlotFile file;
    if (const int rc = file.Open(name)) {
      CannotOpen(name, rc);
      return;
    }
    const auto page_size = static_cast<std::uint16_t>(PageSize(ix.key_length));
    FileFacts facts;
    if (!CheckRecordFile(file, name, page_size, true, facts)) return;
    Tree tree{file, name, ix, facts, std::vector<std::uint8_t>(page_size)};
    tree.seen.assign(static_cast<std::size_t>(facts.slot_count), 0);
    const std::int32_t root = facts.header.root_page;
    if (root != 0) {
      if (root < 0 || root >= facts.slot_count)
        Problem(name, "header: root page " + std::to_string(root) + " outside the file");
      else
        WalkPage(tree, root, 1);
    }
    for (std::int32_t slot = 1; slot < facts.slot_count; ++slot) {
      const auto i = static_cast<std::size_t>(slot);
      if (!tree.seen[i] && !facts.free[i])
        Problem(name, "slot " + std::to_string(slot) + " is neither a page of the tree nor free");
    }
    CheckOrder(tree);
    CheckAgainstData(tree);
    report_.summary.push_back(name + ": " + std::to_string(tree.entries.size()) + " entries, " +
                              std::to_string(tree.pages) + " pages, depth " +
                              std::to_string(tree.leaf_depth.value_or(0)) + ", " +
                              std::to_string(facts.header.free_count) + " free slots");
  }

 private:
  struct Tree {
    SlotFile& file;
    const std::string& name;
    const IndexToCheck& ix;
    const FileFacts& facts;
    std::vector<std::uint8_t> buffer;
    std::vector<char> seen{};
    std::vector<Entry> entries{};
    std::optional<int> leaf_depth{};
    int pages = 0;
  };

  void Problem(const std::string& file, const std::string& text) {
    report_.problems.push_back(file + ": " + text);
    auto& files = report_.files_with_problems;
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }

  void CannotOpen(const std::string& file, int code) {
    report_.all_opened = false;
    const std::string_view text = ErrorText(static_cast<std::uint16_t>(code));
    Problem(file, "cannot be opened: DOS error " + std::to_string(code) +
                      (text.empty() ? "" : " (" + std::string(text) + ")"));
  }

  // In-order walk collecting the entries; a page is entered only once.
  void WalkPage(Tree& t, std::int32_t page_no, int level) {
    const std::string at = "page " + std::to_string(page_no) + ": ";
    const auto i = static_cast<std::size_t>(page_no);
    if (t.facts.free[i]) {
      Problem(t.name, at + "is in the tree and in the free chain");
      return;
    }
    if (t.seen[i]) {
      Problem(t.name, at + "is reached twice in the tree");
      return;
    }
    t.seen[i] = 1;
    if (level > kMaxDepth) {
      Problem(t.name, at + "tree deeper than 3 levels");
      return;
    }
    if (!t.file.Read(static_cast<std::int64_t>(page_no) * t.buffer.size(), t.buffer)) {
      Problem(t.name, at + "cannot be read");
      return;
    }
    ++t.pages;
    Page page;
    UnpackPage(t.buffer, t.ix.key_length, page);
    const PageFault fault = ValidatePage(page, t.ix.key_length, t.facts.slot_count);
    if (fault != PageFault::kNone) {
      Problem(t.name, at + std::string(PageFaultText(fault)));
      return;
    }
    if (level > 1 && page.item_count < kHalfPage)
      Problem(t.name, at + std::to_string(page.item_count) + " items, fewer than 28");
    if (page.IsLeaf()) {
      if (!t.leaf_depth) t.leaf_depth = level;
      if (*t.leaf_depth != level)
        Problem(t.name, at + "leaf at depth " + std::to_string(level) + ", others at depth " +
                            std::to_string(*t.leaf_depth));
    }
    for (int r = 0; r <= page.item_count; ++r) {
      if (!page.IsLeaf()) WalkPage(t, page.Child(r), level + 1);
      if (r < page.item_count) {
        const Item& item = page.item(r + 1);
        Entry& e = t.entries.emplace_back();
        const std::string_view key = item.Key();
        std::copy(key.begin(), key.end(), e.text.begin());
        e.length = static_cast<std::uint8_t>(key.size());
        e.rec_no = item.record_no;
      }
    }
  }

  void CheckOrder(const Tree& t) {
    for (std::size_t i = 1; i < t.entries.size(); ++i) {
      const Entry& a = t.entries[i - 1];
      const Entry& b = t.entries[i];
      if (CompareEntries(a.key(), a.rec_no, b.key(), b.rec_no, t.ix.duplicates) >= 0)
        Problem(t.name, "entry " + Quoted(b.key()) + " (record " + std::to_string(b.rec_no) +
                            ") is not above " + Quoted(a.key()) + " (record " +
                            std::to_string(a.rec_no) + ")");
    }
  }

  void CheckAgainstData(const Tree& t) {
    if (!data_ok_) return;
    std::vector<int> named(live_.size(), 0);
    for (const Entry& e : t.entries) {
      if (e.rec_no < 1 || e.rec_no >= data_slots_ || !live_[static_cast<std::size_t>(e.rec_no)]) {
        Problem(t.name, "entry " + Quoted(e.key()) + " names record " + std::to_string(e.rec_no) +
                            ", which is not a live record");
        continue;
      }
      ++named[static_cast<std::size_t>(e.rec_no)];
      if (t.ix.key_of) {
        std::string want = t.ix.key_of(records_[static_cast<std::size_t>(e.rec_no)]);
        if (want.size() > t.ix.key_length) want.resize(t.ix.key_length);
        if (want != e.key())
          Problem(t.name, "entry " + Quoted(e.key()) + " for record " + std::to_string(e.rec_no) +
                              ", whose key is " + Quoted(want));
      }
    }
    for (std::size_t slot = 1; slot < live_.size(); ++slot) {
      if (!live_[slot] || named[slot] == 1) continue;
      Problem(t.name, "record " + std::to_string(slot) + " is named by " +
                          std::to_string(named[slot]) + " entries, not 1");
    }
  }

  CheckReport& report_;
  bool data_ok_ = false;
  std::int32_t data_slots_ = 0;
  std::vector<char> live_;
  std::vector<std::vector<std::uint8_t>> records_;
};

}  // namespace

bool CheckReport::ProblemsIn(std::string_view file) const {
  return std::find(files_with_problems.begin(), files_with_problems.end(), file) !=
         files_with_problems.end();
}

CheckReport CheckFiles(std::string_view data_file, std::uint16_t record_size,
                       const std::vector<IndexToCheck>& indexes) {
  CheckReport report;
  Checker checker(report);
  const bool keep_records = std::any_of(indexes.begin(), indexes.end(), [](const IndexToCheck& ix) {
    return static_cast<bool>(ix.key_of);
  });
  if (data_file.empty()) {
    // Indexes alone: their record numbers are not compared with a data file.
  } else if (record_size < kHeaderSize)
    report.problems.push_back(std::string(data_file) + ": record size " +
                              std::to_string(record_size) + " is below 14");
  else
    checker.CheckData(data_file, record_size, keep_records);
  for (const IndexToCheck& ix : indexes) checker.CheckIndex(ix);
  return report;
}

}  // namespace parta::cardfile
