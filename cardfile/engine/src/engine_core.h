// The engine's state and steps behind the public Engine (engine.h), which
// passes each operation on to its one EngineCore. The public operations have
// the same names and meanings here.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/engine.h"

namespace parta::cardfile {

// One page buffer: the unpacked page and whose page it is. A pinned entry is
// never taken for another page.
struct CacheEntry {
  Page page;
  KeyIndex* owner = nullptr;
  std::int32_t page_no = 0;
  bool changed = false;
  int pins = 0;
};

struct PageCache {
  std::array<CacheEntry, kCacheSize> entries{};
  std::array<std::uint8_t, kCacheSize> lru{};  // entry numbers, least recently used first
};

// Keeps a cached page in its entry while the holder uses it across fetches of
// other pages.
class PagePin {
 public:
  explicit PagePin(CacheEntry& entry) : entry_(entry) { ++entry_.pins; }
  ~PagePin() { --entry_.pins; }
  PagePin(const PagePin&) = delete;
  PagePin& operator=(const PagePin&) = delete;

 private:
  CacheEntry& entry_;
};

// Open indexes one engine keeps track of: more than the 15 files a DOS
// program can have open at once.
constexpr std::size_t kMaxOpenIndexes = 16;

// The work buffer holds one slot of any file the engine handles.
static_assert(kWorkBufferSize >= kLargestSlot);
static_assert(kLargestSlot <= 0xFFFF, "slot sizes are 16-bit");

class EngineCore {
 public:
  explicit EngineCore(std::uint16_t max_data_rec_size);
  ~EngineCore();
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  // Keeps the name record: each public operation enters its own name for the
  // report and leaves it again on return.
  class Proc {
   public:
    Proc(EngineCore& core, const char* name) : core_(core) {
      ++core_.call_depth_;
      (core_.call_depth_ == 1 ? core_.outer_proc_ : core_.inner_proc_) = name;
    }
    ~Proc() { --core_.call_depth_; }
    Proc(const Proc&) = delete;
    Proc& operator=(const Proc&) = delete;

   private:
    EngineCore& core_;
  };

  // Outcome of the binary search on a page: found at `k`, or `r` items
  // smaller than the search entry (0..ItemCount).
  struct Search {
    bool found = false;
    int k = 0;
    int r = 0;
  };

  // The public operations (engine.h).
  void InitEngine();
  void MakeFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  void OpenFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  void CloseFile(RecordFile& f);
  void FlushFile(RecordFile& f);
  void AddRec(RecordFile& f, std::int32_t& rec_no, std::span<const std::uint8_t> record);
  void DeleteRec(RecordFile& f, std::int32_t rec_no);
  void GetRec(RecordFile& f, std::int32_t rec_no, std::span<std::uint8_t> record);
  void PutRec(RecordFile& f, std::int32_t rec_no, std::span<const std::uint8_t> record);
  void MakeIndex(KeyIndex& ix, std::string_view name, std::uint8_t key_length, bool duplicates);
  void OpenIndex(KeyIndex& ix, std::string_view name, std::uint8_t key_length, bool duplicates);
  void CloseIndex(KeyIndex& ix);
  void FlushIndex(KeyIndex& ix);
  void FindKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key);
  void SearchKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key);
  void NextKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key);
  void PrevKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key);
  void AddKey(KeyIndex& ix, std::int32_t rec_no, std::string& key);
  void DeleteKey(KeyIndex& ix, std::int32_t& rec_no, std::string& key);
  RebuildResult RebuildIndex(RecordFile& data, KeyIndex& ix, std::string_view name,
                             std::uint8_t key_length, bool duplicates, const KeyFunction& key_of);
  ChainRepair OpenFileRepairing(RecordFile& f, std::string_view name, std::uint16_t record_size);
  IndexRepair OpenIndexRepairing(RecordFile& data, KeyIndex& ix, std::string_view name,
                                 std::uint8_t key_length, bool duplicates,
                                 const KeyFunction& key_of, RebuildResult* rebuilt);
  std::vector<std::int32_t> CachedPages(const KeyIndex& ix) const;

  // Drops every cached page of f without writing it, and lets go of the handle.
  void ForgetPages(const RecordFile& f);

  std::uint16_t max_data_rec_size_;
  bool result_ok_ = true;
  std::uint16_t engine_error_ = 0;
  std::uint8_t call_depth_ = 0;
  std::string outer_proc_;
  std::string inner_proc_;
  CacheStats stats_;

 private:
  // Fatal report (error_report.cpp).
  [[noreturn]] void FatalReport(std::string_view file_name, std::int32_t rec_no);
  void Check(const RecordFile& f, std::int32_t rec_no);
  [[noreturn]] void Fail(const RecordFile& f, std::uint16_t code, std::int32_t rec_no);

  // Record file steps (record_files.cpp).
  void ClearHandle(RecordFile& f);
  int LockFile(RecordFile& f, int rc);
  bool CreateRecordFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  bool OpenRecordFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  void CheckDataRecordSize(RecordFile& f, std::uint16_t record_size);
  void ReadHeader(RecordFile& f, std::uint16_t mismatch_code);
  void ReadHeaderFields(RecordFile& f, std::uint16_t mismatch_code);
  void CheckFreeChain(RecordFile& f);
  void CutPartialSlot(RecordFile& f, ChainRepair& repair);
  bool FreeChainHolds(RecordFile& f, std::int32_t& broken_at);
  void WriteHeader(RecordFile& f);
  std::int32_t TakeSlot(RecordFile& f);

  // Page cache (page_cache.cpp).
  void EnsureCache();
  int Victim() const;
  CacheEntry& FetchPage(KeyIndex& ix, std::int32_t page_no, bool allow_empty = false);
  CacheEntry& FreshPage(KeyIndex& ix, std::int32_t& page_no);
  void TouchEntry(int entry);
  void WriteBack(CacheEntry& entry);
  void DropPage(KeyIndex& ix, std::int32_t page_no);
  void FlushPages(KeyIndex& ix);
  void Attach(KeyIndex& ix);

  // Searches and changes of a tree (key_search.cpp, key_insert.cpp, key_delete.cpp).
  Search SearchPage(const Page& page, const KeyIndex& ix, std::string_view key,
                    std::int32_t rec_no) const;
  void CutKey(const KeyIndex& ix, std::string& key) const;
  void LocateKey(KeyIndex& ix, std::int32_t& rec_no, std::string_view key);
  void PushLevel(KeyIndex& ix, std::int32_t page_no, std::int32_t slot);
  bool InsertDescend(KeyIndex& ix, std::int32_t p, int level, const Item& entry, Item& up);
  bool InsertItem(KeyIndex& ix, std::int32_t p, int r, const Item& x, Item& up);
  bool DeleteDescend(KeyIndex& ix, std::int32_t p, int level, std::string_view key,
                     std::int32_t& rec_no);
  bool TakeRightmost(KeyIndex& ix, std::int32_t q, int level, std::int32_t p, int k);
  bool Rebalance(KeyIndex& ix, std::int32_t c, std::int32_t a, int s);
  [[noreturn]] void TooDeep(const KeyIndex& ix, std::int32_t page_no);

  std::unique_ptr<PageCache> cache_;
  std::array<std::uint8_t, kWorkBufferSize> work_{};
  std::array<KeyIndex*, kMaxOpenIndexes> attached_{};  // open indexes that may own cache entries
  int insert_height_ = 0;
};

}  // namespace parta::cardfile
