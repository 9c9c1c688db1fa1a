// The page cache shared by all open indexes: 29 unpacked pages, reused least
// recently used first. Changed pages reach their files when they are evicted
// or when their index is flushed or closed.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine_core.h"

namespace parta::cardfile {

KeyIndex::~KeyIndex() {
  if (engine_) engine_->ForgetPages(*this);
}

void EngineCore::EnsureCache() {
  if (!cache_) InitEngine();
}

void EngineCore::Attach(KeyIndex& ix) {
  for (KeyIndex*& slot : attached_) {
    if (slot == nullptr) {
      slot = &ix;
      ix.engine_ = this;
      return;
    }
  }
  Fail(ix, kErrTooManyOpenFiles, 0);  // more open indexes than DOS has file handles
}

void EngineCore::ForgetPages(const RecordFile& f) {
  if (cache_) {
    for (CacheEntry& e : cache_->entries) {
      if (e.owner && static_cast<const RecordFile*>(e.owner) == &f) {
        e.owner = nullptr;
        e.changed = false;
      }
    }
  }
  for (KeyIndex*& slot : attached_) {
    if (slot && static_cast<const RecordFile*>(slot) == &f) {
      slot->engine_ = nullptr;
      slot = nullptr;
    }
  }
}

std::vector<std::int32_t> EngineCore::CachedPages(const KeyIndex& ix) const {
  std::vector<std::int32_t> pages;
  if (!cache_) return pages;
  for (const std::uint8_t n : cache_->lru) {
    const CacheEntry& e = cache_->entries[n];
    if (e.owner == &ix) pages.push_back(e.page_no);
  }
  return pages;
}

void EngineCore::TouchEntry(int entry) {
  auto& lru = cache_->lru;
  auto at = std::find(lru.begin(), lru.end(), static_cast<std::uint8_t>(entry));
  std::rotate(at, at + 1, lru.end());
}

// The entry to take for another page: the least recently used one that is not
// pinned. Pages are pinned only while the two or three pages of one step are
// in use, so with 29 entries one is always free.
int EngineCore::Victim() const {
  for (const std::uint8_t n : cache_->lru)
    if (cache_->entries[n].pins == 0) return n;
  std::abort();  // more pins than the steps of this engine ever hold
}

void EngineCore::WriteBack(CacheEntry& e) {
  if (e.owner == nullptr || !e.changed) return;
  KeyIndex& owner = *e.owner;
  const std::span<std::uint8_t> slot(work_.data(), owner.record_size);
  PackPage(e.page, owner.key_length, slot);
  PutRec(owner, e.page_no, slot);
  ++stats_.page_writes;
  e.changed = false;
}

CacheEntry& EngineCore::FetchPage(KeyIndex& ix, std::int32_t page_no, bool allow_empty) {
  EnsureCache();
  ++stats_.fetches;
  auto& entries = cache_->entries;
  int found = -1;
  for (int i = 0; i < kCacheSize; ++i) {
    const CacheEntry& e = entries[static_cast<std::size_t>(i)];
    if (e.owner == &ix && e.page_no == page_no) {
      found = i;
      break;
    }
  }
  if (found >= 0) {
    ++stats_.hits;
  } else {
    if (page_no < 1 || page_no >= ix.slot_count) Fail(ix, kErrBadPage, page_no);
    found = Victim();
    CacheEntry& e = entries[static_cast<std::size_t>(found)];
    WriteBack(e);
    e.owner = nullptr;
    const std::span<std::uint8_t> slot(work_.data(), ix.record_size);
    GetRec(ix, page_no, slot);
    ++stats_.page_reads;
    UnpackPage(slot, ix.key_length, e.page);
    if (ValidatePage(e.page, ix.key_length, ix.slot_count) != PageFault::kNone)
      Fail(ix, kErrBadPage, page_no);
    e.owner = &ix;
    e.page_no = page_no;
    e.changed = false;
  }
  TouchEntry(found);
  CacheEntry& e = entries[static_cast<std::size_t>(found)];
  // Only the root is ever empty, and only on its way out of DeleteKey.
  if ((e.page.item_count == 0 && !allow_empty) || e.page.item_count > kPageItems)
    Fail(ix, kErrBadPage, page_no);
  return e;
}

CacheEntry& EngineCore::FreshPage(KeyIndex& ix, std::int32_t& page_no) {
  EnsureCache();
  const int n = Victim();
  CacheEntry& e = cache_->entries[static_cast<std::size_t>(n)];
  WriteBack(e);
  e.owner = nullptr;
  page_no = TakeSlot(ix);
  e.owner = &ix;
  e.page_no = page_no;
  e.changed = false;
  TouchEntry(n);
  return e;
}

void EngineCore::DropPage(KeyIndex& ix, std::int32_t page_no) {
  DeleteRec(ix, page_no);
  for (CacheEntry& e : cache_->entries) {
    if (e.owner == &ix && e.page_no == page_no) {
      e.owner = nullptr;
      e.changed = false;
    }
  }
}

void EngineCore::FlushPages(KeyIndex& ix) {
  EnsureCache();
  for (CacheEntry& e : cache_->entries) {
    if (e.owner != &ix) continue;
    WriteBack(e);
    e.owner = nullptr;
  }
  ix.root_page = ix.root;
}

}  // namespace parta::cardfile
