// DeleteKey: removal from the B-tree. An entry of an inner page is replaced by
// its predecessor from the rightmost leaf of its left subtree; a page that
// falls to 27 items borrows from a neighbour (the right one when there is
// one) or merges with it.
#include "engine_core.h"

namespace parta::cardfile {
namespace {

// The items of a page that has just fallen below half: Rebalance's page a.
constexpr int kShortPage = kHalfPage - 1;

// What a neighbour of n items lends: (n - 27) div 2, so one of 28 items is
// merged, one of 29 or 30 lends 1 and a full one 14.
int ItemsToLend(int neighbour_items) { return (neighbour_items - kShortPage) / 2; }

}  // namespace

void EngineCore::DeleteKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key) {
  Proc proc(*this, "DeleteKey");
  CutKey(ix, key);
  result_ok_ = true;
  if (DeleteDescend(ix, ix.root, 1, key, rec_no)) {
    const CacheEntry& e = FetchPage(ix, ix.root, true);
    if (e.page.item_count == 0) {
      const std::int32_t old_root = ix.root;
      ix.root = e.page.left_child;
      DropPage(ix, old_root);
    }
  }
  ix.path_depth = 0;
}

// Deletes the entry below page p; true when p fell below 28 items.
bool EngineCore::DeleteDescend(KeyIndex& ix, std::int32_t p, int level, std::string_view key,
                               std::int32_t& rec_no) {
  if (p == 0) {
    result_ok_ = false;
    return false;
  }
  if (level > kMaxDepth) TooDeep(ix, p);
  CacheEntry& e = FetchPage(ix, p);
  const Search s = SearchPage(e.page, ix, key, rec_no);
  const std::int32_t q = e.page.Child(s.r);
  if (s.found) {
    rec_no = e.page.item(s.k).record_no;
    if (q == 0) {
      Page& pg = e.page;
      for (int i = s.k; i < pg.item_count; ++i) pg.item(i) = pg.item(i + 1);
      --pg.item_count;
      e.changed = true;
      return pg.item_count < kHalfPage;
    }
    return TakeRightmost(ix, q, level + 1, p, s.k) && Rebalance(ix, p, q, s.r);
  }
  return DeleteDescend(ix, q, level + 1, key, rec_no) && Rebalance(ix, p, q, s.r);
}

// Replaces item k of page p by the last entry of the subtree of page q and
// removes that entry there; true when q fell below 28 items.
bool EngineCore::TakeRightmost(KeyIndex& ix, std::int32_t q, int level, std::int32_t p, int k) {
  if (level > kMaxDepth) TooDeep(ix, q);
  CacheEntry& qe = FetchPage(ix, q);
  const int c = qe.page.item_count;
  const std::int32_t r = qe.page.item(c).right_child;
  if (r != 0) return TakeRightmost(ix, r, level + 1, p, k) && Rebalance(ix, q, r, c);
  const PagePin pin_q(qe);
  CacheEntry& pe = FetchPage(ix, p);
  CacheEntry& leaf = qe;
  Item& last = leaf.page.item(c);
  last.right_child = pe.page.item(k).right_child;
  pe.page.item(k) = last;
  --leaf.page.item_count;
  pe.changed = true;
  leaf.changed = true;
  return leaf.page.item_count < kHalfPage;
}

// Page a, the child of page c through position s, has 27 items: it borrows
// from or merges with its neighbour b. True when c fell below 28 items.
bool EngineCore::Rebalance(KeyIndex& ix, std::int32_t c, std::int32_t a, int s) {
  CacheEntry& ce = FetchPage(ix, c);
  const PagePin pin_c(ce);
  CacheEntry& ae = FetchPage(ix, a);
  const PagePin pin_a(ae);
  if (s < 0 || s > ce.page.item_count) Fail(ix, kErrBadPage, c);
  const bool right = s < ce.page.item_count;
  const std::int32_t b = right ? ce.page.item(s + 1).right_child : ce.page.Child(s - 1);
  CacheEntry& be = FetchPage(ix, b);
  Page& cp = ce.page;
  Page& ap = ae.page;
  Page& bp = be.page;
  const int k = ItemsToLend(bp.item_count);
  bool underflow = false;
  if (right) {
    ap.item(kHalfPage) = cp.item(s + 1);
    ap.item(kHalfPage).right_child = bp.left_child;
    if (k > 0) {
      for (int i = 1; i <= k - 1; ++i) ap.item(kHalfPage + i) = bp.item(i);
      cp.item(s + 1) = bp.item(k);
      cp.item(s + 1).right_child = b;
      bp.left_child = bp.item(k).right_child;
      for (int i = k + 1; i <= bp.item_count; ++i) bp.item(i - k) = bp.item(i);
      bp.item_count = static_cast<std::uint8_t>(bp.item_count - k);
      ap.item_count = static_cast<std::uint8_t>(kShortPage + k);
      be.changed = true;
    } else {
      for (int i = 1; i <= kHalfPage; ++i) ap.item(kHalfPage + i) = bp.item(i);
      for (int i = s + 1; i < cp.item_count; ++i) cp.item(i) = cp.item(i + 1);
      ap.item_count = kPageItems;
      --cp.item_count;
      DropPage(ix, b);
      underflow = cp.item_count < kHalfPage;
    }
    ae.changed = true;
    ce.changed = true;
  } else {
    int m = bp.item_count + 1;
    if (k > 0) {
      for (int i = kShortPage; i >= 1; --i) ap.item(i + k) = ap.item(i);
      ap.item(k) = cp.item(s);
      ap.item(k).right_child = ap.left_child;
      m -= k;
      for (int i = 1; i <= k - 1; ++i) ap.item(i) = bp.item(m + i);
      ap.left_child = bp.item(m).right_child;
      cp.item(s) = bp.item(m);
      cp.item(s).right_child = a;
      bp.item_count = static_cast<std::uint8_t>(m - 1);
      ap.item_count = static_cast<std::uint8_t>(kShortPage + k);
      ae.changed = true;
    } else {
      bp.item(m) = cp.item(s);
      bp.item(m).right_child = ap.left_child;
      for (int i = 1; i <= kShortPage; ++i) bp.item(m + i) = ap.item(i);
      bp.item_count = kPageItems;
      --cp.item_count;
      DropPage(ix, a);
      underflow = cp.item_count < kHalfPage;
    }
    be.changed = true;
    ce.changed = true;
  }
  return underflow;
}

}  // namespace parta::cardfile
