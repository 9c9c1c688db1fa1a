// A tap, click or drag as the keys the program already reads. On the text
// screen: in a list or a menu bar, shown with its chosen item in a bar of
// its own colours, a tap on another item moves the bar there with the
// arrows, a tap on the chosen item confirms it with Enter. On the graphics
// screen: what the program declared (Frame::pointer, parta/pointer.h).
// Nothing else gives a key, so a stray tap never does what no key would.
#pragma once

#include <vector>

#include "parta/frame.h"
#include "parta/host.h"

namespace parta {

struct Gesture {
  enum class Kind { Tap, Drag } kind = Kind::Tap;
  // Text cells (a text screen only), pixels of the graphics mode (a
  // graphics screen only), or points of the 640 x 400 picture (either).
  enum class Units { Cells, ModePixels, Picture } units = Units::Picture;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a tap at x1, y1
  bool operator==(const Gesture&) const = default;
};

// The keys a gesture stands for on the screen shown.
std::vector<Key> gesture_keys(const Frame& frame, const Gesture& gesture);

// The keys of a tap on text cell (col, row); none outside a list or menu
// bar, on a graphics screen, or off the screen.
std::vector<Key> tap_keys(const Frame& frame, int col, int row);

// Whether the key waiting next (after crt::KeyPressed found one) is a later
// key of a gesture (Key::follows), which emptying the type-ahead keeps.
bool gesture_key_next();

}  // namespace parta
