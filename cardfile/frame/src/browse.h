// The walk from a found card (forward, back) and its change and delete
// commands, shared by the find command's files.
#pragma once

#include <cstdint>

#include "card_file.h"

namespace parta::cardfile {

struct Found {
  std::int32_t rec_no = 0;
  bool by_primary = true;  // browsed in the first index, else in the second
};

// Shows the found card and runs the record menu until it is left or no
// record is left.
void Browse(CardFile& cf, Found current);
// Edits the shown record (a changed key moves only its own entries).
void ChangeCommand(CardFile& cf, std::int32_t rec_no, Record& record);
// Deletes the shown record. False when the walk ends: no record is left.
bool DeleteCommand(CardFile& cf, Found& current, const Record& record);

}  // namespace parta::cardfile
