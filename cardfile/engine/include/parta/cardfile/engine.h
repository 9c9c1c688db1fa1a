// The indexed record file engine of the card-file programs: record files of
// fixed-size slots with a chain of free slots, B-tree index files over them
// sharing one page cache, and the fatal error report. Every file failure is
// fatal: the engine writes KACCESS.ERR, two lines to the screen and ends the
// program with exit code kExitFatalReport (4). One Engine per program run holds all its state.
//
// Every file the engine opens or makes is locked exclusively (dos::File::Lock)
// for as long as it is open, so a second program never works on the same
// files: an open of a file another program holds fails like a missing file
// would, with EngineError 32 (kErrInUse), and the caller must not make the
// file anew then. A failed write at the end of a file (an append) cuts the
// file back to whole slots before the fatal report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/error_codes.h"
#include "parta/cardfile/file_layout.h"
#include "parta/cardfile/index_spec.h"
#include "parta/cp866.h"
#include "parta/dos.h"

namespace parta::cardfile {

class EngineCore;  // the engine's state and steps

// An open record file. The header fields are held here while the file is open
// and written to slot 0 only by CloseFile and FlushFile.
struct RecordFile {
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  dos::File file;
  std::string name;  // as passed to the open or create
  std::int32_t free_head = kNoFreeSlot;
  std::int32_t free_count = 0;
  std::int32_t root_page = 0;
  std::uint16_t record_size = 0;
  std::int32_t slot_count = 0;  // slot 0 included: the number the next appended slot gets
  // Slot 0 as this handle last wrote it, so that a flush writes it only when
  // it changed (none until the handle first writes it).
  std::optional<FileHeader> header_on_disk;
};

// One level of the current position: item `slot` of page `page_no`.
struct PathLevel {
  std::int32_t page_no = 0;
  std::int32_t slot = 0;
};

// An open B-tree index. Its pages live in the engine's page cache, which points
// back at the handle: a handle must stay where it is while it is open.
struct KeyIndex : RecordFile {
  KeyIndex() = default;
  ~KeyIndex();

  bool duplicates = false;
  std::uint8_t key_length = 0;
  std::int32_t root = 0;
  std::int32_t path_depth = 0;  // 0: no current position
  std::array<PathLevel, kMaxDepth> path{};

 private:
  friend class EngineCore;
  EngineCore* engine_ = nullptr;  // the engine whose cache may hold pages of this index
};

// Makes the key of a data record for RebuildIndex.
using KeyFunction = std::function<std::string(std::span<const std::uint8_t> record)>;

struct RebuildResult {
  std::int32_t added = 0;
  std::int32_t refused = 0;  // live records whose key was already there (index without duplicates)
  std::vector<std::int32_t> refused_records;  // their numbers, ascending
};

// What OpenFileRepairing found in a data file's header, length and chain of
// free slots.
struct ChainRepair {
  bool rebuilt = false;           // the chain did not match the slots and was made anew
  std::int32_t header_count = 0;  // the free slots the header counted
  std::int32_t free_slots = 0;    // the slots whose status is not 0: the chain now
  // Bytes of a partial last record cut off: only an append cut short (a full
  // disk, a crash) leaves one.
  std::int32_t cut_bytes = 0;
  bool header_reset = false;  // a root page or bytes after offset 14 that were not 0 are 0 now
};

// What OpenIndexRepairing found.
enum class IndexRepair {
  kSound,    // opened as it was
  kMissing,  // there was no such file: made anew
  kDamaged,  // damaged, or out of step with the data file: made anew
};

// Counters of the page cache, for measurements.
struct CacheStats {
  long fetches = 0;      // FetchPage calls
  long hits = 0;         // of them found in the cache
  long page_reads = 0;   // pages read from an index file
  long page_writes = 0;  // pages written to an index file
};

class Engine {
 public:
  // max_data_rec_size: 337 in the phone list, 236 in the country reference.
  explicit Engine(std::uint16_t max_data_rec_size);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void InitEngine();
  [[nodiscard]] bool ResultOK() const;
  [[nodiscard]] std::uint16_t EngineError() const;
  [[nodiscard]] std::uint16_t MaxDataRecSize() const;

  // Record files. Record buffers hold RecordSize bytes: a shorter buffer gives
  // or takes only its own length (writes are padded with zeros).
  void MakeFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  void OpenFile(RecordFile& f, std::string_view name, std::uint16_t record_size);
  void CloseFile(RecordFile& f);
  void FlushFile(RecordFile& f);
  void AddRec(RecordFile& f, std::int32_t& rec_no, std::span<const std::uint8_t> record);
  void DeleteRec(RecordFile& f, std::int32_t rec_no);
  void GetRec(RecordFile& f, std::int32_t rec_no, std::span<std::uint8_t> record);
  void PutRec(RecordFile& f, std::int32_t rec_no, std::span<const std::uint8_t> record);
  [[nodiscard]] std::int32_t TotalSlots(const RecordFile& f) const { return f.slot_count; }
  [[nodiscard]] std::int32_t UsedSlots(const RecordFile& f) const {
    return f.slot_count - f.free_count - 1;
  }

  // Index files. Keys are CP866 texts; a key longer than the index's key
  // length is cut, and the caller's variable holds the cut text afterwards.
  void MakeIndex(KeyIndex& ix, const IndexSpec& spec);
  void OpenIndex(KeyIndex& ix, const IndexSpec& spec);
  void CloseIndex(KeyIndex& ix);
  void FlushIndex(KeyIndex& ix);
  void FindKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key);
  void SearchKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key);
  void NextKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key);
  void PrevKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key);
  void RewindIndex(KeyIndex& ix) { ix.path_depth = 0; }
  void AddKey(KeyIndex& ix, std::int32_t rec_no, Cp866Text& key);
  void DeleteKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key);

  // Makes a fresh index file spec.name over the live records of the open data
  // file (status field 0), keyed by key_of, flushes it and leaves it open.
  [[nodiscard]] RebuildResult RebuildIndex(RecordFile& data, KeyIndex& ix, const IndexSpec& spec,
                                           const KeyFunction& key_of);

  // Opens an existing data file as OpenFile does, but a partial last record
  // is cut off, a header whose root page or bytes after offset 14 are not 0
  // is written anew, and a chain of free slots
  // that does not hold (what OpenFile reports as 1008) or leaves out a slot
  // whose status is not 0 is made anew from the status fields: every slot
  // from 1 on whose status is not 0 is free, chained in ascending order; the
  // header is written and the file committed. Records are never touched, and
  // the file is never created, nor cut but for a partial last slot. ResultOK is false only when the
  // file cannot be opened; every other failure is fatal as in OpenFile. After
  // a rebuilt chain the indexes may name freed slots: rebuild both.
  [[nodiscard]] ChainRepair OpenFileRepairing(RecordFile& f, std::string_view name,
                                              std::uint16_t record_size);
  // Opens index spec.name over the open data file when it is sound and names
  // exactly the live records by their keys (key_of); otherwise, or when the
  // file is missing, makes it anew with RebuildIndex, whose result goes to
  // *rebuilt when given. ResultOK is false only when a rebuilt index without
  // duplicates refused a record's key.
  [[nodiscard]] IndexRepair OpenIndexRepairing(RecordFile& data, KeyIndex& ix,
                                               const IndexSpec& spec, const KeyFunction& key_of,
                                               RebuildResult* rebuilt = nullptr);

  [[nodiscard]] const CacheStats& Stats() const;
  void ResetStats();
  // The pages of ix held in the page cache, least recently used first.
  [[nodiscard]] std::vector<std::int32_t> CachedPages(const KeyIndex& ix) const;

  // The name record of the report.
  [[nodiscard]] std::uint8_t CallDepth() const;
  [[nodiscard]] const std::string& OuterProc() const;
  [[nodiscard]] const std::string& InnerProc() const;

 private:
  std::unique_ptr<EngineCore> core_;
};

}  // namespace parta::cardfile
