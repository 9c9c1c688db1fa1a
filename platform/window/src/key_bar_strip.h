// The window's key bar (keybar = on): the keys the program takes, each a
// button with what it does there, in rows of the text screen's cells below
// the picture; a click on a button presses its key. Drawn with the text
// screen's own font, so the labels are the programs' Russian words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

// A button to lay out: a name for its action, its label (UTF-8), lit (a
// held Shift) and whether it starts a row.
struct StripButton {
  std::string name, label;
  bool lit = false, new_row = false;
};
// The buttons in rows of 80 cells, each its label with a cell either side
// and a cell of the bar between two (a label too long for a row is cut), at
// most max_rows rows: what does not fit is left out.
KeyBarStrip lay_out_buttons(const std::vector<StripButton>& buttons, int max_rows);

// The button that opens and closes the full keyboard, last on the bar.
inline constexpr std::string_view kKeyboardButton = "keyboard";

// The bar of a table: its keys in order, then those of Enter, Esc, Space
// and the arrows it leaves out, and the keyboard's button, in at most
// kMaxBarRows rows.
constexpr int kMaxBarRows = 4;
KeyBarStrip lay_out_key_bar(const std::vector<KeyBarKey>& keys);

// The key under point (x, y) of the strip's picture; none between buttons.
std::optional<std::string> key_at(const KeyBarStrip& strip, int x, int y);

}  // namespace parta::window
