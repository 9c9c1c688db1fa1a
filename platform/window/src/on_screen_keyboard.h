// The window's full keyboard, opened from its key bar: the DOS keyboard's
// keys in six rows of buttons, the letters as the layout (Рус/Lat) and
// Shift show them, Shift, Ctrl and Alt held for the next key. Each button
// presses the key at its place, so the programs' own layout makes Cyrillic
// of the letters, as the DOS keyboard driver did.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "key_bar_strip.h"
#include "parta/key_position.h"

namespace parta::window {

struct BoardLatches {
  bool shift = false, ctrl = false, alt = false;
};

// The keyboard's rows, its buttons named "pos:N" (a key position), "latch:
// shift|ctrl|alt" or kKeyboardButton.
KeyBarStrip lay_out_keyboard(bool russian, const BoardLatches& latches);

// What a button of the keyboard does.
struct BoardPress {
  KeyPress press;
  std::string text;  // the character it types on the Latin layout, if any
};
std::optional<BoardPress> board_press(std::string_view name, const BoardLatches& latches);

}  // namespace parta::window
