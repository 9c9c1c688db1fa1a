// A card file's start, shared by the programs and the tools: the three files
// opened (each locked by the engine for as long as it is open) or made, and
// every repair the start makes, for the caller to name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parta/cardfile/card.h"
#include "parta/cardfile/engine.h"

namespace parta::cardfile {

// A live record whose first key another record had too (a file edited
// outside the programs): it was given a free one, so both stay reachable.
struct RenamedRecord {
  std::int32_t rec_no = 0;
  std::string old_text, new_text;  // the first key's field, CP866
};

struct CardOpening {
  enum class Outcome {
    kOpened,   // the data file was there
    kMade,     // three new files
    kInUse,    // another program holds them: nothing was touched
    kMissing,  // no data file, and none was to be made
  };
  Outcome outcome = Outcome::kOpened;
  ChainRepair chain;
  IndexRepair primary = IndexRepair::kSound, secondary = IndexRepair::kSound;
  std::vector<RenamedRecord> renamed;
  // Records no free key could be found for: left out of the first index, so
  // that every start rebuilds it and names them again until they are changed.
  std::vector<std::int32_t> unindexed;

  bool Repaired() const {
    return chain.rebuilt || chain.cut_bytes > 0 || chain.header_reset ||
           primary != IndexRepair::kSound || secondary != IndexRepair::kSound;
  }
};

// Opens data, primary and secondary in the current directory as the program
// does at start, repairing what needs it; with make_missing, a missing data
// file gives three new files.
CardOpening OpenCardFiles(const CardDescription& card, Engine& e, RecordFile& data,
                          KeyIndex& primary, KeyIndex& secondary, bool make_missing);

}  // namespace parta::cardfile
