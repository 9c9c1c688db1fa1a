// Repairs at program start: a chain of free slots made anew from the slots'
// status fields, and an index rebuilt from the live records. A data file is
// never created or truncated here; an index is only ever made anew, since
// everything in it follows from the data file.
#include <vector>

#include "engine_core.h"
#include "parta/cardfile/checker.h"
#include "parta/dos.h"

namespace parta::cardfile {

RebuildResult EngineCore::RebuildIndex(RecordFile& data, KeyIndex& ix, std::string_view name,
                                       std::uint8_t key_length, bool duplicates,
                                       const KeyFunction& key_of) {
  MakeIndex(ix, name, key_length, duplicates);
  RebuildResult result;
  std::vector<std::uint8_t> record(data.record_size);
  for (std::int32_t slot = 1; slot < data.slot_count; ++slot) {
    GetRec(data, slot, record);
    if (GetInt32(record.data() + kStatusOffset) != 0) continue;
    std::string key = key_of(record);
    AddKey(ix, slot, key);
    ++(result_ok_ ? result.added : result.refused);
  }
  FlushIndex(ix);
  result_ok_ = result.refused == 0;
  return result;
}

// A crash between reusing a free slot (AddRec) and writing the header leaves
// FreeHead naming a live record; one between freeing a slot (DeleteRec) and
// writing the header leaves a free slot outside the chain. Either way the
// status fields still tell free slots (status not 0) from live records.
ChainRepair EngineCore::OpenFileRepairing(RecordFile& f, std::string_view name,
                                          std::uint16_t record_size) {
  Proc proc(*this, "OpenFile");
  ChainRepair repair;
  if (!OpenRecordFile(f, name, record_size)) return repair;
  CheckDataRecordSize(f, record_size);
  ReadHeaderFields(f, kErrDataRecordSize);
  repair.header_count = f.free_count;

  std::int32_t broken_at = 0;
  const bool chain_holds = FreeChainHolds(f, broken_at);
  std::int32_t marked_free = 0;
  const std::span<std::uint8_t> status(work_.data(), kStatusFieldSize);
  for (std::int32_t slot = 1; slot < f.slot_count; ++slot) {
    GetRec(f, slot, status);
    if (GetInt32(status.data()) != 0) ++marked_free;
  }
  repair.free_slots = marked_free;
  if (chain_holds && marked_free == f.free_count) return repair;

  // In ascending order, so that the lowest free slot is reused first. Only
  // free slots are written: a crash here leaves the same repair to do again.
  std::int32_t head = kNoFreeSlot;
  const std::span<std::uint8_t> slot_bytes(work_.data(), f.record_size);
  for (std::int32_t slot = f.slot_count - 1; slot >= 1; --slot) {
    GetRec(f, slot, status);
    if (GetInt32(status.data()) == 0) continue;
    GetRec(f, slot, slot_bytes);
    PutInt32(work_.data() + kFreeLinkOffset, head);
    PutRec(f, slot, slot_bytes);
    head = slot;
  }
  f.free_head = head;
  f.free_count = marked_free;
  FlushFile(f);
  repair.rebuilt = true;
  result_ok_ = true;
  return repair;
}

IndexRepair EngineCore::OpenIndexRepairing(RecordFile& data, KeyIndex& ix, std::string_view name,
                                           std::uint8_t key_length, bool duplicates,
                                           const KeyFunction& key_of) {
  IndexRepair outcome = IndexRepair::kSound;
  if (!dos::Exists(Cp866View::FromBytes(name))) {
    outcome = IndexRepair::kMissing;
  } else {
    const std::string file(name);
    const CheckReport check =
        CheckFiles(data.name, data.record_size, {{file, key_length, duplicates, key_of}});
    if (check.ProblemsIn(file)) outcome = IndexRepair::kDamaged;
  }
  if (outcome == IndexRepair::kSound)
    OpenIndex(ix, name, key_length, duplicates);
  else
    RebuildIndex(data, ix, name, key_length, duplicates, key_of);
  return outcome;
}

}  // namespace parta::cardfile
