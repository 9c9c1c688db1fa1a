// The BIOS teletype on a graphics screen: what DOS output looks like while a
// program has graphics on (the checked I/O stop's line, for one).
#pragma once

#include <string_view>

#include "machine/machine.h"

namespace parta {

// Writes the line in 8 x 8 glyphs at the text cursor, in the mode's highest
// colour on colour 0, then moves to the start of the next row, scrolling the
// picture up by a row at the bottom. Does nothing in text mode.
void teletype_line_on_graphics(Machine& m, std::string_view cp866, int col, int row);

}  // namespace parta
