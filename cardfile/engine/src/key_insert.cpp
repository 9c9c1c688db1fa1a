// AddKey: insertion into the B-tree. A full page of 56 items splits into two
// of 28 and passes the middle one of the 57 up; a split of the root makes a
// new root.
#include "engine_core.h"

namespace parta::cardfile {

void EngineCore::AddKey(KeyIndex& ix, std::int32_t rec_no, std::string& key) {
  Proc proc(*this, "AddKey");
  CutKey(ix, key);
  result_ok_ = true;
  Item entry;
  entry.record_no = rec_no;
  entry.SetKey(key);
  Item up;
  insert_height_ = 0;
  if (InsertDescend(ix, ix.root, 1, entry, up)) {
    if (insert_height_ >= kMaxDepth) Fail(ix, kErrIndexFull, ix.root);
    std::int32_t q = 0;
    CacheEntry& e = FreshPage(ix, q);
    e.page.item_count = 1;
    e.page.left_child = ix.root;
    e.page.item(1) = up;
    ix.root = q;
    e.changed = true;
  }
  ix.path_depth = 0;
}

// Inserts below page p (at tree level `level`); true when an item comes up,
// left in `up`, for the parent to take.
bool EngineCore::InsertDescend(KeyIndex& ix, std::int32_t p, int level, const Item& entry,
                               Item& up) {
  if (p == 0) {
    up = entry;
    insert_height_ = level - 1;
    return true;
  }
  if (level > kMaxDepth) TooDeep(ix, p);
  const CacheEntry& e = FetchPage(ix, p);
  const Search s = SearchPage(e.page, ix, entry.Key(), entry.record_no);
  if (s.found) {
    result_ok_ = false;
    return false;
  }
  if (!InsertDescend(ix, e.page.Child(s.r), level + 1, entry, up)) return false;
  const Item x = up;
  return InsertItem(ix, p, s.r, x, up);
}

// Places x after the first r items of page p, splitting p when it is full.
bool EngineCore::InsertItem(KeyIndex& ix, std::int32_t p, int r, const Item& x, Item& up) {
  CacheEntry* pe = &FetchPage(ix, p);
  if (pe->page.item_count < kPageItems) {
    Page& pg = pe->page;
    for (int i = pg.item_count; i > r; --i) pg.item(i + 1) = pg.item(i);
    pg.item(r + 1) = x;
    ++pg.item_count;
    pe->changed = true;
    return false;
  }
  // p stays pinned while b is made; fetching it again afterwards would change
  // the order of the cache.
  const PagePin pin_p(*pe);
  std::int32_t nb = 0;
  CacheEntry& be = FreshPage(ix, nb);
  Page& pg = pe->page;
  Page& b = be.page;
  Item u;
  if (r < kHalfPage) {
    u = pg.item(kHalfPage);
    for (int i = kHalfPage + 1; i <= kPageItems; ++i) b.item(i - kHalfPage) = pg.item(i);
    for (int i = kHalfPage - 1; i > r; --i) pg.item(i + 1) = pg.item(i);
    pg.item(r + 1) = x;
  } else if (r == kHalfPage) {
    u = x;
    for (int i = kHalfPage + 1; i <= kPageItems; ++i) b.item(i - kHalfPage) = pg.item(i);
  } else {
    const int rr = r - kHalfPage;
    u = pg.item(kHalfPage + 1);
    for (int i = 1; i < rr; ++i) b.item(i) = pg.item(i + kHalfPage + 1);
    b.item(rr) = x;
    for (int i = rr + 1; i <= kHalfPage; ++i) b.item(i) = pg.item(i + kHalfPage);
  }
  pg.item_count = kHalfPage;
  b.item_count = kHalfPage;
  b.left_child = u.right_child;
  u.right_child = nb;
  up = u;
  be.changed = true;
  pe->changed = true;
  return true;
}

}  // namespace parta::cardfile
