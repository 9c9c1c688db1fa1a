// Pieces of the engine shared by its source files.
#pragma once

#include <array>

#include "parta/cardfile/engine.h"

namespace parta::cardfile {

// Keeps the name record: each public operation enters its own name for the
// report and leaves it again on return.
class Engine::Proc {
 public:
  Proc(Engine& engine, const char* name) : engine_(engine) {
    ++engine_.call_depth_;
    (engine_.call_depth_ == 1 ? engine_.outer_proc_ : engine_.inner_proc_) = name;
  }
  ~Proc() { --engine_.call_depth_; }
  Proc(const Proc&) = delete;
  Proc& operator=(const Proc&) = delete;

 private:
  Engine& engine_;
};

// One page buffer: the unpacked page and whose page it is.
struct CacheEntry {
  Page page;
  KeyIndex* owner = nullptr;
  std::int32_t page_no = 0;
  bool changed = false;
};

struct PageCache {
  std::array<CacheEntry, kCacheSize> entries{};
  std::array<std::uint8_t, kCacheSize> lru{};  // entry numbers, least recently used first
};

// Outcome of the binary search on a page: found at `k`, or `r` items smaller
// than the search entry (0..ItemCount).
struct Engine::Search {
  bool found = false;
  int k = 0;
  int r = 0;
};

}  // namespace parta::cardfile
