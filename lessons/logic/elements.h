// The three logic elements: their names, truth tables and the pieces of the
// picture files that show them.
#pragma once

#include <string>
#include <string_view>

#include "parta/cp866.h"
#include "pictures.h"

namespace parta::logic {

constexpr int kAnd = 0, kOr = 1, kNot = 2;
constexpr int kElementCount = 3;
constexpr int kTableRows = 4, kTableColumns = 3;

// "И  ", "ИЛИ", "НЕ " in CP866.
Cp866Text ElementName(int element);

// The text of a truth table cell: "0", "1" or " ".
std::string_view TableText(int element, int row, int column);

// The last row of the table walk: 1 for НЕ, 3 for the others.
int LastRow(int element);

// A piece and the place of its top-left corner on the screen.
struct Placement {
  Piece piece;
  int x, y;
};

Placement TableFrame();
Placement Symbol(int element);
// The circuit of the element with the table row's inputs.
Placement Illustration(int element, int row);

// One row of P2.PIC, put on every row of the picture area to clear it.
constexpr Piece kBlankBand{Source::P2, 0, 40, 136, 1};
constexpr int kBandX = 12, kBandTop = 80, kBandBottom = 159;

}  // namespace parta::logic
