// Searching an index and walking it in entry order from the current position.
#include <array>
#include <cstring>

#include "engine_core.h"

namespace parta::cardfile {

// Finds entries by key and steps forwards or backwards from them. LocateKey goes down from the
// root with SearchPage and records each page and slot in ix.path; NextKey and PrevKey read and
// move that path, and with an empty path they start at the first or last entry. AddKey and
// DeleteKey empty the path, so a walk must be positioned again after either.
void EngineCore::CutKey(const KeyIndex& ix, std::string& key) const {
  if (key.size() > ix.key_length) key.resize(ix.key_length);
}

// Binary search of one page for the entry (key, rec_no).
EngineCore::Search EngineCore::SearchPage(const Page& page, const KeyIndex& ix,
                                          std::string_view key, std::int32_t rec_no) const {
  Search s;
  if (page.item_count == 0) return s;
  int l = 1;
  int r = page.item_count;
  int k = 0;
  do {
    k = (l + r) / 2;
    const Item& item = page.item(k);
    const int c = CompareEntries(key, rec_no, item.Key(), item.record_no, ix.duplicates);
    if (c <= 0) r = k - 1;
    if (c >= 0) l = k + 1;
  } while (r >= l);
  // A match moves both bounds past k, leaving a gap of 2; a miss leaves 1. With three items and a
  // key equal to item 2, r ends at 1 and l at 3. A key between items 1 and 2 ends with r = 1 and l
  // = 2, and Child(1) is where to go on.
  s.found = l - r > 1;
  s.k = k;
  s.r = r;
  return s;
}

void EngineCore::TooDeep(const KeyIndex& ix, std::int32_t page_no) {
  Fail(ix, kErrTreeTooDeep, page_no);
}

// One level further down the current position.
void EngineCore::PushLevel(KeyIndex& ix, std::int32_t page_no, std::int32_t slot) {
  if (ix.path_depth < 0 || ix.path_depth >= kMaxDepth) TooDeep(ix, page_no);
  ix.path[static_cast<std::size_t>(ix.path_depth)] = {page_no, slot};
  ++ix.path_depth;
}

namespace {

PathLevel& Current(KeyIndex& ix) { return ix.path[static_cast<std::size_t>(ix.path_depth - 1)]; }

}  // namespace

// Searches with record number 0, below every real one: in an index with
// duplicates nothing is found and the position stops just before the key.
// Afterwards the current entry is the one found, or the greatest one below
// the key, or none.
void EngineCore::LocateKey(KeyIndex& ix, std::int32_t& rec_no, std::string_view key) {
  result_ok_ = false;
  ix.path_depth = 0;
  std::int32_t p = ix.root;
  while (p != 0 && !result_ok_) {
    PushLevel(ix, p, 0);
    const CacheEntry& e = FetchPage(ix, p);
    const Search s = SearchPage(e.page, ix, key, 0);
    int r = s.r;
    if (s.found) {
      rec_no = e.page.item(s.k).record_no;
      r = s.k;
      result_ok_ = true;
    }
    Current(ix).slot = r;
    p = e.page.Child(r);
  }
  // Slot 0 means nothing on that page is below the key, so the nearest smaller entry is on an
  // ancestor. If the top level is at 0 too, the key precedes the whole index and the path is
  // emptied, which makes NextKey start at the first entry.
  if (!result_ok_ && ix.path_depth > 0) {
    while (ix.path_depth > 1 && Current(ix).slot == 0) --ix.path_depth;
    if (Current(ix).slot == 0) ix.path_depth = 0;
  }
}

void EngineCore::FindKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key) {
  Proc proc(*this, "FindKey");
  CutKey(ix, key);
  LocateKey(ix, rec_no, key);
  if (!result_ok_ && ix.duplicates) {
    // NextKey overwrites key, so the wanted one is kept for the comparison. On a mismatch, key and
    // rec_no are left holding the following entry.
    std::array<char, kMaxKeyLen> copy{};
    const std::size_t n = key.size();
    std::memcpy(copy.data(), key.data(), n);
    NextKey(ix, rec_no, key);
    result_ok_ = result_ok_ && std::string_view(key) == std::string_view(copy.data(), n);
  }
}

void EngineCore::SearchKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key) {
  Proc proc(*this, "SearchKey");
  CutKey(ix, key);
  LocateKey(ix, rec_no, key);
  // Without an exact hit the position is just before the key, so one step gives the first entry
  // not below it.
  if (!result_ok_) NextKey(ix, rec_no, key);
}

void EngineCore::NextKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key) {
  Proc proc(*this, "NextKey");
  std::int32_t p = ix.root;
  if (ix.path_depth != 0) {
    const PathLevel at = Current(ix);
    const CacheEntry& e = FetchPage(ix, at.page_no);
    if (at.slot < 0 || at.slot > e.page.item_count) Fail(ix, kErrBadPage, at.page_no);
    p = e.page.Child(at.slot);
  }
  while (p != 0) {
    PushLevel(ix, p, 0);
    p = FetchPage(ix, p).page.left_child;
  }
  // A page whose items are used up is left for its parent, whose slot counts the items already
  // passed. From slot 28 of a 28-item leaf under a parent at slot 3, the next entry is the
  // parent's item 4.
  while (ix.path_depth != 0) {
    PathLevel& at = Current(ix);
    const CacheEntry& e = FetchPage(ix, at.page_no);
    if (ix.path_depth > 1 && at.slot >= e.page.item_count) {
      --ix.path_depth;
      continue;
    }
    if (at.slot >= 0 && at.slot < e.page.item_count) {
      ++at.slot;
      const Item& item = e.page.item(at.slot);
      rec_no = item.record_no;
      key.assign(item.Key());
    } else {
      ix.path_depth = 0;
    }
    break;
  }
  result_ok_ = ix.path_depth != 0;
}

void EngineCore::PrevKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key) {
  Proc proc(*this, "PrevKey");
  std::int32_t p = ix.root;
  if (ix.path_depth != 0) {
    PathLevel& at = Current(ix);
    const CacheEntry& e = FetchPage(ix, at.page_no);
    if (at.slot < 1 || at.slot > e.page.item_count) Fail(ix, kErrBadPage, at.page_no);
    // Child(slot - 1) holds the entries just before the current item, and its rightmost leaf ends
    // with the nearest one. On a leaf, going from slot 5 to 4 gives item 4 directly.
    --at.slot;
    p = e.page.Child(at.slot);
  }
  while (p != 0) {
    const CacheEntry& e = FetchPage(ix, p);
    PushLevel(ix, p, e.page.item_count);
    p = e.page.item(e.page.item_count).right_child;
  }
  while (ix.path_depth != 0) {
    const PathLevel at = Current(ix);
    if (ix.path_depth > 1 && at.slot <= 0) {
      --ix.path_depth;
      FetchPage(ix, Current(ix).page_no);  // each level climbed to counts as used
      continue;
    }
    if (at.slot > 0) {
      const CacheEntry& e = FetchPage(ix, at.page_no);
      if (at.slot > e.page.item_count) Fail(ix, kErrBadPage, at.page_no);
      const Item& item = e.page.item(at.slot);
      rec_no = item.record_no;
      key.assign(item.Key());
    } else {
      ix.path_depth = 0;
    }
    break;
  }
  result_ok_ = ix.path_depth != 0;
}

}  // namespace parta::cardfile
