// A fresh index over the live records of a data file.
#include <vector>

#include "engine_internal.h"

namespace parta::cardfile {

// Makes the index anew, adds a key for each slot whose status is zero, and flushes it. Slot 0 is
// the header, so the scan starts at 1.
RebuildResult Engine::RebuildIndex(RecordFile& data, KeyIndex& ix, std::string_view name,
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
  // AddKey refuses an entry already present; a single refusal makes the whole result false, though
  // the other keys stay.
  result_ok_ = result.refused == 0;
  return result;
}

}  // namespace parta::cardfile
