// The checker reads the files slot by slot with its own reads (never through
// the engine's fatal path) and decodes them with the layout code the engine
// uses.
#include "parta/cardfile/checker.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "parta/cp866.h"

namespace parta::cardfile {
namespace {

// Kinds of problems; each file shows the first few of each kind.
enum class Kind {
  // The enumerators' order shows in the report: Finish walks a map keyed by file name and kind, so
  // a file's counting lines come out in this order.
  kCannotOpen,
  kHeader,
  kLength,
  kFreeChain,
  kSlotStatus,
  kUnreadable,
  kPage,
  kStraySlot,
  kOrder,
  kEntryRecord,
  kEntryKey,
  kRecordEntries,
};

// Used for the counting lines of Finish. The switch has no default, and the empty text after it
// covers a value that is no enumerator.
std::string_view KindText(Kind kind) {
  switch (kind) {
    case Kind::kCannotOpen:
      return "the file cannot be opened";
    case Kind::kHeader:
      return "header";
    case Kind::kLength:
      return "file length";
    case Kind::kFreeChain:
      return "free chain";
    case Kind::kSlotStatus:
      return "slots neither free nor live";
    case Kind::kUnreadable:
      return "slots that cannot be read";
    case Kind::kPage:
      return "pages of the tree";
    case Kind::kStraySlot:
      return "slots neither a page of the tree nor free";
    case Kind::kOrder:
      return "entries out of order";
    case Kind::kEntryRecord:
      return "entries naming no live record";
    case Kind::kEntryKey:
      return "entries whose key is not their record's";
    case Kind::kRecordEntries:
      return "records not named by exactly one entry";
  }
  return "";
}

// One index entry as the tree walk collected it, without its child link. The key bytes are copied
// because the page they came from is gone once the walk leaves it. They fit, since Item::Key gives
// at most kMaxKeyLen.
struct Entry {
  std::array<char, kMaxKeyLen> text{};
  std::uint8_t length = 0;
  std::int32_t rec_no = 0;
  std::string_view key() const { return {text.data(), length}; }
};

// A file of fixed-size slots read as it is on disk.
class SlotFile {
 public:
  // Gives 0 on success, otherwise the error code that CannotOpen puts into the report.
  int Open(std::string_view name) {
    const int rc = file_.Open(Cp866View::FromBytes(name), dos::Access::Read);
    if (rc != 0) return rc;
    return file_.Size(length_);  // a file whose length cannot be had is not opened
  }
  std::int64_t length() const { return length_; }
  // Each read seeks first, so reads may come in any order. A short read counts as a failure, so a
  // caller that gets true has a completely filled buffer.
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
  // Whole slots only, slot 0 included; a partial slot at the end is not counted.
  std::int32_t slot_count = 0;
  std::vector<bool> free;       // per slot: in the free chain
  std::int64_t free_slots = 0;  // how many are
};

std::string Quoted(std::string_view cp866) {
  return "\"" + to_utf8(Cp866View::FromBytes(cp866)) + "\"";
}
std::string Num(std::int64_t n) { return std::to_string(n); }

// Holds what one run of CheckFiles learns. CheckData must come before CheckIndex, which compares
// entries with the live records found there, and Finish comes last, once the counts are complete.
class Checker {
 public:
  explicit Checker(CheckReport& report) : report_(report) {}

  // Header, length and free chain. False when the file cannot be read as a
  // record file of slot size `size` at all.
  bool CheckRecordFile(SlotFile& file, const std::string& name, std::uint16_t size, bool is_index,
                       FileFacts& facts) {
    // The size must be at least 14, as DecodeHeader needs that many bytes: CheckFiles turns
    // smaller record sizes away, and the smallest index page has 509. The buffer starts as zeros,
    // so a file of 100 bytes checked for 337-byte slots still has its header decoded, from the 100
    // bytes that are there.
    std::vector<std::uint8_t> slot(size);
    if (file.length() < static_cast<std::int64_t>(kHeaderSize) ||
        !file.Read(0, std::span(slot).first(
                          std::min<std::size_t>(size, static_cast<std::size_t>(file.length()))))) {
      Problem(name, Kind::kHeader,
              "header missing: the file is " + Num(file.length()) + " bytes long");
      report_.unusable_files.push_back(name);
      return false;
    }
    facts.header = DecodeHeader(slot);
    // Every slot offset is a multiple of the slot size, so with another size nothing after the
    // header could be located and the check ends here.
    if (facts.header.record_size != size) {
      Problem(name, Kind::kHeader,
              "record size " + Num(facts.header.record_size) + " in the header, " + Num(size) +
                  " expected");
      report_.unusable_files.push_back(name);
      return false;
    }
    // A partial slot is reported but does not end the check. With 337-byte slots a length of 1,000
    // leaves 326 bytes over: the file goes to cut_files and its 2 whole slots are still checked.
    if (file.length() % size != 0) {
      Problem(name, Kind::kLength,
              "length " + Num(file.length()) + " is not a whole number of " + Num(size) +
                  "-byte slots");
      // Only a whole header slot leaves something to cut back to.
      (file.length() < size ? report_.unusable_files : report_.cut_files).push_back(name);
    }
    const std::int64_t slots = file.length() / size;
    if (slots >= kMaxSlotCount) {
      Problem(name, Kind::kLength,
              "too long: " + Num(slots) + " slots, but record numbers end at " +
                  Num(kMaxSlotCount - 1));
      report_.unusable_files.push_back(name);
      return false;
    }
    facts.slot_count = static_cast<std::int32_t>(slots);
    // Looked at only when slot 0 is there in full; a shorter file was already listed as unusable
    // above.
    if (file.length() >= size &&
        std::any_of(slot.begin() + kHeaderSize, slot.end(), [](std::uint8_t b) { return b; }))
      Problem(name, Kind::kHeader, "header: bytes after offset 14 are not zero");
    if (!is_index && facts.header.root_page != 0)
      Problem(name, Kind::kHeader,
              "header: root page " + Num(facts.header.root_page) + " in a data file");
    CheckFreeChain(file, name, size, facts);
    return true;
  }

  void CheckFreeChain(SlotFile& file, const std::string& name, std::uint16_t size,
                      FileFacts& facts) {
    // Each slot is marked as the walk enters it, which both tells later checks what is free and
    // ends a loop. Head 3, slot 3 linking to 5 and slot 5 to -1 mark 3 and 5 and count 2; if slot
    // 5 linked back to 3, the walk would stop there. After a fault the marks made so far stay, and
    // the rest of the chain counts as not free.
    facts.free.assign(static_cast<std::size_t>(facts.slot_count), false);
    std::uint8_t link_bytes[4];
    std::int32_t slot = facts.header.free_head;
    while (slot != kNoFreeSlot) {
      // The range is tested before the number indexes the bits. Slot 0 is the header and can never
      // be free.
      if (slot < 1 || slot >= facts.slot_count) {
        Problem(name, Kind::kFreeChain,
                "free chain: link to slot " + Num(slot) + " outside the file (after " +
                    Num(facts.free_slots) + " slots)");
        return;
      }
      if (facts.free[static_cast<std::size_t>(slot)]) {
        Problem(name, Kind::kFreeChain, "free chain: loops back to slot " + Num(slot));
        return;
      }
      facts.free[static_cast<std::size_t>(slot)] = true;
      ++facts.free_slots;
      if (!file.Read(static_cast<std::int64_t>(slot) * size, link_bytes)) {
        Problem(name, Kind::kFreeChain, "free chain: slot " + Num(slot) + " cannot be read");
        return;
      }
      slot = GetInt32(link_bytes);
    }
    // Reached only when the chain ended properly at -1; a broken chain has had its own line and
    // its count would mean little.
    if (facts.free_slots != facts.header.free_count)
      Problem(name, Kind::kFreeChain,
              "free chain: " + Num(facts.free_slots) + " slots, the header counts " +
                  Num(facts.header.free_count));
  }

  void CheckData(std::string_view data_file, std::uint16_t record_size) {
    data_name_ = data_file;
    const std::string& name = data_name_;
    if (const int rc = data_.Open(data_file)) {
      CannotOpen(name, rc);
      return;
    }
    FileFacts facts;
    if (!CheckRecordFile(data_, name, record_size, false, facts)) return;
    // Set once the header is usable, even if the chain had faults, so the indexes are still
    // compared with the records that can be told live.
    data_ok_ = true;
    data_slots_ = facts.slot_count;
    data_size_ = record_size;
    live_.assign(static_cast<std::size_t>(facts.slot_count), false);
    // Slots are read a run at a time: a slot by itself would cost a call each.
    const std::int32_t run = std::max<std::int32_t>(1, 65536 / record_size);
    // Holds one run: for 337-byte records 194 slots, 65,378 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(run) * record_size);
    std::int64_t live = 0;
    for (std::int32_t first = 1; first < facts.slot_count; first += run) {
      // The last run may be shorter: 400 slots in runs of 194 start at 1, 195 and 389, the last
      // with 11 slots.
      const std::int32_t n = std::min(run, facts.slot_count - first);
      const std::span<std::uint8_t> chunk(bytes.data(), static_cast<std::size_t>(n) * record_size);
      // A run is read or fails as a whole. On failure each of its slots outside the free chain is
      // reported as unreadable, and none of them becomes live.
      const bool read = data_.Read(static_cast<std::int64_t>(first) * record_size, chunk);
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t slot = first + i;
        // A free slot keeps its link where a record keeps its status, so chain slots must be
        // skipped before the status is read; a link to slot 5 would otherwise be reported as
        // status 5.
        if (facts.free[static_cast<std::size_t>(slot)]) continue;
        if (!read) {
          Problem(name, Kind::kUnreadable, "slot " + Num(slot) + " cannot be read");
          continue;
        }
        const std::int32_t status =
            GetInt32(chunk.data() + static_cast<std::size_t>(i) * record_size + kStatusOffset);
        if (status != 0) {
          Problem(name, Kind::kSlotStatus,
                  "slot " + Num(slot) + " is neither free nor live (status " + Num(status) + ")");
          continue;
        }
        live_[static_cast<std::size_t>(slot)] = true;
        ++live;
      }
    }
    report_.summary.push_back(name + ": " + Num(live) + " live records, " +
                              Num(facts.header.free_count) + " free slots, " +
                              Num(facts.slot_count) + " slots");
  }

  void CheckIndex(const IndexToCheck& ix) {
    const std::string& name = ix.index.name;
    // Item and Entry have room for 30 key bytes, so a longer key length is refused before any page
    // is decoded.
    if (ix.index.key_length > kMaxKeyLen) {
      Problem(name, Kind::kHeader, "key length " + Num(ix.index.key_length) + " is above 30");
      return;
    }
    SlotFile file;
    if (const int rc = file.Open(name)) {
      CannotOpen(name, rc);
      return;
    }
    const auto page_size = static_cast<std::uint16_t>(PageSize(ix.index.key_length));
    FileFacts facts;
    if (!CheckRecordFile(file, name, page_size, true, facts)) return;
    // Holds references to this call's locals and so must not outlive it.
    Tree tree{file, name, ix, facts, std::vector<std::uint8_t>(page_size)};
    const std::int32_t root = facts.header.root_page;
    // Root 0 is an empty tree: nothing is walked, and every slot from 1 on should then be free.
    if (root != 0) {
      if (root < 0 || root >= facts.slot_count)
        Problem(name, Kind::kHeader, "header: root page " + Num(root) + " outside the file");
      else
        WalkPage(tree, root, 1);
    }
    // Every slot is a page of the tree or free; the tree's pages are never
    // in the chain (the walk stops there), so the rest is counted, and only
    // the first few are looked for one by one.
    const std::int64_t strays = std::int64_t{facts.slot_count} - 1 -
                                static_cast<std::int64_t>(tree.seen.size()) - facts.free_slots;
    // With 10 slots, 6 pages entered and 2 free, 10 - 1 - 6 - 2 leaves 1 stray, and the search
    // stops as soon as it is found. Pages below one that could not be used were not entered from
    // it and may turn up here as well. A file without even a whole header slot gives -1, and both
    // the loop and the count below are skipped.
    std::int64_t shown = 0;
    for (std::int32_t slot = 1;
         slot < facts.slot_count && shown < std::min<std::int64_t>(strays, kProblemsShownPerKind);
         ++slot) {
      if (tree.seen.count(slot) || facts.free[static_cast<std::size_t>(slot)]) continue;
      Problem(name, Kind::kStraySlot,
              "slot " + Num(slot) + " is neither a page of the tree nor free");
      ++shown;
    }
    // For 50 strays the loop writes 20 lines and this adds the other 30, which Finish then reports
    // in one line.
    if (strays > shown) MoreProblems(name, Kind::kStraySlot, strays - shown);
    CheckOrder(tree);
    CheckAgainstData(tree);
    report_.summary.push_back(name + ": " + Num(static_cast<std::int64_t>(tree.entries.size())) +
                              " entries, " + Num(tree.pages) + " pages, depth " +
                              Num(tree.leaf_depth.value_or(0)) + ", " +
                              Num(facts.header.free_count) + " free slots");
  }

  // The lines that count the problems not shown.
  void Finish() {
    for (const auto& [at, count] : counts_) {
      if (count <= kProblemsShownPerKind) continue;
      report_.problems.push_back(
          at.first + ": " + Num(count - kProblemsShownPerKind) +
          " more problems of this kind: " + std::string(KindText(at.second)));
    }
  }

 private:
  struct Tree {
    SlotFile& file;
    const std::string& name;
    const IndexToCheck& ix;
    const FileFacts& facts;
    std::vector<std::uint8_t> buffer;
    std::unordered_set<std::int32_t> seen{};  // pages entered
    std::vector<Entry> entries{};
    // Depth of the first leaf met, the root being 1; later leaves are compared with it.
    std::optional<int> leaf_depth{};
    // Pages actually read. The set above can hold more, as it also takes pages that were too deep
    // or unreadable.
    int pages = 0;
  };

  void Problem(const std::string& file, Kind kind, const std::string& text) {
    // The total and the count per kind always grow; only the line is held back after the first 20,
    // so ok() stays right however many are hidden.
    ++report_.problem_count;
    const std::int64_t n = ++counts_[{file, kind}];
    if (n <= kProblemsShownPerKind) report_.problems.push_back(file + ": " + text);
    auto& files = report_.files_with_problems;
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }

  // Problems of a kind counted without a line of their own.
  void MoreProblems(const std::string& file, Kind kind, std::int64_t n) {
    // Does not touch files_with_problems: the caller has already reported problems of this kind
    // through Problem, which listed the file.
    report_.problem_count += n;
    counts_[{file, kind}] += n;
  }

  void CannotOpen(const std::string& file, int code) {
    report_.all_opened = false;
    const std::string_view text = ErrorText(static_cast<std::uint16_t>(code));
    Problem(file, Kind::kCannotOpen,
            "cannot be opened: DOS error " + Num(code) +
                (text.empty() ? "" : " (" + std::string(text) + ")"));
  }

  // In-order walk collecting the entries; a page is entered only once.
  void WalkPage(Tree& t, std::int32_t page_no, int level) {
    const std::string at = "page " + Num(page_no) + ": ";
    // The page number must lie within the file, as it indexes the bits. CheckIndex ensures that
    // for the root and ValidatePage for the children of an inner page.
    if (t.facts.free[static_cast<std::size_t>(page_no)]) {
      Problem(t.name, Kind::kPage, at + "is in the tree and in the free chain");
      return;
    }
    // Entered in the set before it is read, so a page that fails below is not reported as a stray
    // slot too.
    if (!t.seen.insert(page_no).second) {
      Problem(t.name, Kind::kPage, at + "is reached twice in the tree");
      return;
    }
    // Tested before the read, which bounds the recursion: a page at level 9 is reported and
    // nothing below it is visited.
    if (level > kMaxDepth) {
      Problem(t.name, Kind::kPage, at + "tree deeper than " + Num(kMaxDepth) + " levels");
      return;
    }
    if (!t.file.Read(
            static_cast<std::int64_t>(page_no) * static_cast<std::int64_t>(t.buffer.size()),
            t.buffer)) {
      Problem(t.name, Kind::kPage, at + "cannot be read");
      return;
    }
    ++t.pages;
    // Every level decodes into a page of its own, because the recursive calls below overwrite the
    // shared buffer.
    Page page;
    UnpackPage(t.buffer, t.ix.index.key_length, page);
    const PageFault fault = ValidatePage(page, t.ix.index.key_length, t.facts.slot_count);
    // A faulty page gives no entries and its children are not followed, so the records named there
    // can later be reported as lacking an entry.
    if (fault != PageFault::kNone) {
      Problem(t.name, Kind::kPage, at + std::string(PageFaultText(fault)));
      return;
    }
    // The root alone may be less than half full. The page is still used, since its entries can be
    // read.
    if (level > 1 && page.item_count < kHalfPage)
      Problem(t.name, Kind::kPage, at + Num(page.item_count) + " items, fewer than 28");
    if (page.IsLeaf()) {
      if (!t.leaf_depth) t.leaf_depth = level;
      if (*t.leaf_depth != level)
        Problem(t.name, Kind::kPage,
                at + "leaf at depth " + Num(level) + ", others at depth " + Num(*t.leaf_depth));
    }
    // A page of n items has n + 1 children, hence the extra round. With 2 items the order is child
    // 0, item 1, child 1, item 2, child 2, which yields the entries in key order if the tree is
    // sound.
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
    // Comparing neighbours is enough, and starting at 1 handles an empty tree. Equal entries are a
    // fault too: with duplicates allowed, one key for records 5 and 7 passes in that order only;
    // without them, the second entry is reported.
    for (std::size_t i = 1; i < t.entries.size(); ++i) {
      const Entry& a = t.entries[i - 1];
      const Entry& b = t.entries[i];
      if (CompareEntries(a.key(), a.rec_no, b.key(), b.rec_no, t.ix.index.AllowsDuplicates()) >= 0)
        Problem(t.name, Kind::kOrder,
                "entry " + Quoted(b.key()) + " (record " + Num(b.rec_no) + ") is not above " +
                    Quoted(a.key()) + " (record " + Num(a.rec_no) + ")");
    }
  }

  void CheckAgainstData(const Tree& t) {
    // Without a usable data file the index is checked only against itself.
    if (!data_ok_) return;
    std::unordered_map<std::int32_t, int> named;
    std::vector<std::uint8_t> record(data_size_);
    for (const Entry& e : t.entries) {
      // The range is tested first because the number comes from the file and indexes live_.
      if (e.rec_no < 1 || e.rec_no >= data_slots_ || !live_[static_cast<std::size_t>(e.rec_no)]) {
        Problem(t.name, Kind::kEntryRecord,
                "entry " + Quoted(e.key()) + " names record " + Num(e.rec_no) +
                    ", which is not a live record");
        continue;
      }
      // Counted before the key is compared, so an entry with a wrong key is not also reported as a
      // record without an entry.
      ++named[e.rec_no];
      if (!t.ix.key_of) continue;
      if (!data_.Read(static_cast<std::int64_t>(e.rec_no) * data_size_, record)) {
        Problem(data_name_, Kind::kUnreadable, "slot " + Num(e.rec_no) + " cannot be read");
        continue;
      }
      std::string want = t.ix.key_of(record);
      // The engine cuts keys to the index's key length, so the record's key is cut the same way:
      // at length 4, ABCDEF must be stored as ABCD.
      if (want.size() > t.ix.index.key_length) want.resize(t.ix.index.key_length);
      if (want != e.key())
        Problem(t.name, Kind::kEntryKey,
                "entry " + Quoted(e.key()) + " for record " + Num(e.rec_no) + ", whose key is " +
                    Quoted(want));
    }
    // Starts from the records to find what the loop over the entries cannot: a live record with no
    // entry, or one named twice.
    for (std::int32_t slot = 1; slot < data_slots_; ++slot) {
      if (!live_[static_cast<std::size_t>(slot)]) continue;
      const auto it = named.find(slot);
      const int n = it == named.end() ? 0 : it->second;
      if (n != 1)
        Problem(t.name, Kind::kRecordEntries,
                "record " + Num(slot) + " is named by " + Num(n) + " entries, not 1");
    }
  }

  CheckReport& report_;
  std::map<std::pair<std::string, Kind>, std::int64_t> counts_;
  // Stays open after CheckData, as the key comparison reads records again for each index.
  SlotFile data_;
  std::string data_name_;
  bool data_ok_ = false;
  std::int32_t data_slots_ = 0;
  std::uint16_t data_size_ = 0;
  std::vector<bool> live_;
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
  if (data_file.empty()) {
    // Indexes alone: their record numbers are not compared with a data file.
  } else if (record_size < kHeaderSize) {
    // Written without the checker, so the count and the file list are kept by hand here. The data
    // file is not opened, and the indexes are then checked alone.
    report.problems.push_back(std::string(data_file) + ": record size " +
                              std::to_string(record_size) + " is below 14");
    ++report.problem_count;
    report.files_with_problems.emplace_back(data_file);
  } else {
    checker.CheckData(data_file, record_size);
  }
  for (const IndexToCheck& ix : indexes) checker.CheckIndex(ix);
  checker.Finish();
  return report;
}

}  // namespace parta::cardfile
