// The one-line field editor and the record editor that runs it over all
// fields of a record. Both write in black on white inside the record window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "parta/cardfile/card.h"

namespace parta::cardfile {

// The codes that end an editor, as ReadCode gives them.
class CodeSet {
 public:
  CodeSet(std::initializer_list<int> codes);
  bool Has(int code) const;

 private:
  std::uint64_t bits_[8] = {};  // codes 0..511
};

// Edits text (CP866, at most width characters) at column x, row y of the
// current window until a code of `terminating` (Latin small letters raised
// before the test) and gives that code. The first character typed replaces
// the whole text; after any other key typing inserts.
int EditField(std::string& text, int width, int x, int y, const CodeSet& terminating);

// Runs the field editor over the record's fields from start_field: Up and
// Ctrl-E go to the previous field, Down, Tab, Enter and Ctrl-X to the next
// (both wrap around). Ends on F2 or Esc in any field and on Enter in the last
// one, and gives that code.
int EditRecord(const CardDescription& card, std::span<std::uint8_t> record, int start_field);

}  // namespace parta::cardfile
