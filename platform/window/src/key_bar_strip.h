// The window's key bar (keybar = on): the keys the program takes, each a
// button with what it does there, in rows of the text screen's cells below
// the picture; a click on a button presses its key. Drawn with the text
// screen's own font, so the labels are the programs' Russian words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "parta/frame.h"

namespace parta::window {

struct BarButton {
  std::string name;  // the key, as a key script names it
  int row = 0, col = 0, cols = 0;
};

struct KeyBarStrip {
  int rows = 0;                    // text rows of 80 cells (0: no keys)
  std::vector<BarButton> buttons;  // in the order shown
  Picture picture;                 // 640 x 16 * rows
};

// The buttons of a table: its keys in order, then those of Enter, Esc,
// Space and the arrows it leaves out, laid out in rows of 80 cells (a
// label too long for a row is cut), at most kMaxBarRows rows.
constexpr int kMaxBarRows = 4;
KeyBarStrip lay_out_key_bar(const std::vector<KeyBarKey>& keys);

// The key under point (x, y) of the strip's picture; none between buttons.
std::optional<std::string> key_at(const KeyBarStrip& strip, int x, int y);

}  // namespace parta::window
