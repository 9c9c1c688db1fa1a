// A tap or click on the text screen as the keys the program already reads:
// in a list or a menu bar, shown with its chosen item in a bar of its own
// colours, a tap on another item moves the bar there with the arrows, a tap
// on the chosen item confirms it with Enter. Nothing else on the screen
// gives a key, so a stray tap never does what no key would.
#pragma once

#include <vector>

#include "parta/frame.h"
#include "parta/host.h"

namespace parta {

// The keys of a tap on text cell (col, row); none outside a list or menu
// bar, on a graphics screen, or off the screen.
std::vector<Key> tap_keys(const Frame& frame, int col, int row);

// The text cell under a point of the 640 x 400 picture (render()).
struct CellAt {
  int col, row;
};
CellAt cell_at(const Frame& frame, int x, int y);

}  // namespace parta
