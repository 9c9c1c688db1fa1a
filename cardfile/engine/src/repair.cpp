// Repairs at program start: a chain of free slots made anew from the slots'
// status fields, and an index rebuilt from the live records. A data file is
// never created here, and cut only by the partial slot an append cut short
// leaves; an index is only ever made anew, since everything in it follows
// from the data file.
#include <algorithm>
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
    if (result_ok_) {
      ++result.added;
    } else {
      ++result.refused;
      result.refused_records.push_back(slot);
    }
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
  CutPartialSlot(f, repair);
  ReadHeaderFields(f, kErrDataRecordSize);
  repair.header_count = f.free_count;
  // A data file has no root page, and its header slot is zeros after the
  // header: anything else there is written anew with the header.
  GetRec(f, 0, {work_.data(), f.record_size});
  if (f.root_page != 0 || std::any_of(work_.begin() + kHeaderSize, work_.begin() + f.record_size,
                                      [](std::uint8_t b) { return b != 0; })) {
    f.root_page = 0;
    f.header_on_disk.reset();
    repair.header_reset = true;
  }

  std::int32_t broken_at = 0;
  const bool chain_holds = FreeChainHolds(f, broken_at);
  std::int32_t marked_free = 0;
  const std::span<std::uint8_t> status(work_.data(), kStatusFieldSize);
  for (std::int32_t slot = 1; slot < f.slot_count; ++slot) {
    GetRec(f, slot, status);
    if (GetInt32(status.data()) != 0) ++marked_free;
  }
  repair.free_slots = marked_free;
  if (chain_holds && marked_free == f.free_count) {
    if (repair.header_reset || repair.cut_bytes > 0) FlushFile(f);
    result_ok_ = true;
    return repair;
  }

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

// Only an append cut short leaves a partial slot at the end (the engine
// writes whole slots, and cuts back a failed append itself); what it held
// was never a record the program stored. A file of another slot size is left
// for the size check to report.
void EngineCore::CutPartialSlot(RecordFile& f, ChainRepair& repair) {
  std::int64_t length = 0;
  engine_error_ = static_cast<std::uint16_t>(f.file.Size(length));
  Check(f, 0);
  if (length < f.record_size || length % f.record_size == 0) return;
  GetRec(f, 0, {work_.data(), kHeaderSize});
  if (DecodeHeader({work_.data(), kHeaderSize}).record_size != f.record_size) return;
  const std::int64_t whole = length - length % f.record_size;
  engine_error_ = static_cast<std::uint16_t>(f.file.Truncate(whole));
  Check(f, 0);
  repair.cut_bytes = static_cast<std::int32_t>(length - whole);
}

IndexRepair EngineCore::OpenIndexRepairing(RecordFile& data, KeyIndex& ix, std::string_view name,
                                           std::uint8_t key_length, bool duplicates,
                                           const KeyFunction& key_of, RebuildResult* rebuilt) {
  IndexRepair outcome = IndexRepair::kSound;
  if (!dos::Exists(Cp866View::FromBytes(name))) {
    outcome = IndexRepair::kMissing;
  } else {
    const std::string file(name);
    const IndexSpec spec{file, key_length,
                         duplicates ? Duplicates::kAllowed : Duplicates::kRefused};
    const CheckReport check = CheckFiles(data.name, data.record_size, {{spec, key_of}});
    if (check.ProblemsIn(file)) outcome = IndexRepair::kDamaged;
  }
  if (outcome == IndexRepair::kSound)
    OpenIndex(ix, name, key_length, duplicates);
  else if (rebuilt)
    *rebuilt = RebuildIndex(data, ix, name, key_length, duplicates, key_of);
  else
    RebuildIndex(data, ix, name, key_length, duplicates, key_of);
  return outcome;
}

}  // namespace parta::cardfile
