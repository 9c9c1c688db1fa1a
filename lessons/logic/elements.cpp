/*
 * Maps an element and a table row to fixed texts, picture rectangles and screen places; nothing
 * here draws or keeps state. TableText answers a blank for indices out of range, while Symbol and
 * Illustration compute offsets straight from their arguments and expect a valid element and a row
 * up to LastRow.
 */
#include "elements.h"

#include "parta/cp866.h"

namespace parta::logic {
namespace {

// Columns: the inputs, then the output (НЕ has one input).
constexpr const char* kTables[kElementCount][kTableRows][kTableColumns] = {
    {{"0", "0", "0"}, {"1", "0", "0"}, {"0", "1", "0"}, {"1", "1", "1"}},
    {{"0", "0", "0"}, {"1", "0", "1"}, {"0", "1", "1"}, {"1", "1", "1"}},
    {{"1", "0", " "}, {"0", "1", " "}, {" ", " ", " "}, {" ", " ", " "}},
};

bool ValidElement(int element) { return element >= 0 && element < kElementCount; }

}  // namespace

Cp866Text ElementName(int element) {
  switch (element) {
    case kAnd:
      return "И  "_cp;
    case kOr:
      return "ИЛИ"_cp;
    case kNot:
      return "НЕ "_cp;
    default:
      return Cp866Text("   ");
  }
}

std::string_view TableText(int element, int row, int column) {
  if (!ValidElement(element) || row < 0 || row >= kTableRows || column < 0 ||
      column >= kTableColumns)
    return " ";
  return kTables[element][row][column];
}

int LastRow(int element) { return element == kNot ? 1 : kTableRows - 1; }

Placement TableFrame() { return {{Source::P2, 144, 0, 108, 128}, 192, 32}; }

// The symbols lie 40 lines apart in the order of the element constants, so renumbering those would
// show the wrong symbol.
Placement Symbol(int element) { return {{Source::P2, 268, 40 * element, 40, 40}, 80, 32}; }

Placement Illustration(int element, int row) {
  switch (element) {
    case kAnd:
      return {{Source::P2, 0, 40 * row, 136, 40}, 12, 96};
    case kOr:
      if (row == 3) return {{Source::P1, 0, 88, 104, 90}, 28, 80};
      return {{Source::P1, 104 * row, 0, 104, 90}, 28, 80};
    default:
      // НЕ uses the two places after it: x = 104 and 208.
      return {{Source::P1, 104 * (row + 1), 88, 104, 90}, 28, 80};
  }
}

}  // namespace parta::logic
