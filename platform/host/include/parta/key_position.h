// A key of the host keyboard by where it sits (the US keyboard's labels name
// the positions), with the modifiers held: what a live backend hands the
// platform. Backends translate their own key codes to these in one table.
#pragma once

#include <cstdint>
#include <optional>

namespace parta {

enum class KeyPosition : std::uint8_t {
  Unknown,
  // The main block, row by row.
  Escape,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Grave,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Minus,
  Equals,
  Backspace,
  Tab,
  Q,
  W,
  E,
  R,
  T,
  Y,
  U,
  I,
  O,
  P,
  LeftBracket,
  RightBracket,
  Backslash,
  A,
  S,
  D,
  F,
  G,
  H,
  J,
  K,
  L,
  Semicolon,
  Apostrophe,
  Enter,
  Z,
  X,
  C,
  V,
  B,
  N,
  M,
  Comma,
  Period,
  Slash,
  Space,
  // The cursor block.
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Up,
  Down,
  Left,
  Right,
  // The keypad.
  Kp0,
  Kp1,
  Kp2,
  Kp3,
  Kp4,
  Kp5,
  Kp6,
  Kp7,
  Kp8,
  Kp9,
  KpPeriod,
  KpEnter,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool left_alt = false;
  bool right_alt = false;  // AltGr on many layouts: it leaves text alone
  bool caps_lock = false;
  bool num_lock = false;

  bool alt() const { return left_alt || right_alt; }
};

struct KeyPress {
  KeyPosition position = KeyPosition::Unknown;
  KeyModifiers mods;
  // The Latin letter the host layout puts on the key ('a'..'z'), if any:
  // Ctrl+letter follows the host layout where it is Latin.
  std::optional<char> host_letter;
  bool repeat = false;  // held down: the host's auto-repeat
};

}  // namespace parta
