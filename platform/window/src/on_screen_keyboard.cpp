/*
 * Turns a table of keys into the buttons of the on-screen keyboard, and the name of a button back
 * into a key press. Both ways go through kBoard and the name "pos:N", N being the number of the
 * KeyPosition, so a key name made by lay_out_keyboard() is one board_press() accepts. The latches
 * are passed in by the caller; nothing here remembers them or lets them go after a press.
 */
#include "on_screen_keyboard.h"

#include <charconv>
#include <vector>

namespace parta::window {
namespace {

using P = KeyPosition;

// A key of the board: its place, its labels on the Latin layout (alone,
// with Shift) and on the Russian one; a key with no own labels (Esc, F1)
// shows its name on both.
struct BoardKey {
  P position;
  const char* lat;
  // Also marks a key whose label depends on layout and Shift: when it is set, rus and rus_shift
  // must be set too, since lay_out_keyboard() reads them unchecked.
  const char* lat_shift = nullptr;
  const char* rus = nullptr;
  const char* rus_shift = nullptr;
  bool new_row = false;
};

// Table order is button order, and new_row starts the six rows. The first row takes 78 of the 80
// cells, so one more key there would push its last button onto a row of its own.
const BoardKey kBoard[] = {
    {P::Escape, "Esc", nullptr, nullptr, nullptr, true},
    {P::F1, "F1"},
    {P::F2, "F2"},
    {P::F3, "F3"},
    {P::F4, "F4"},
    {P::F5, "F5"},
    {P::F6, "F6"},
    {P::F7, "F7"},
    {P::F8, "F8"},
    {P::F9, "F9"},
    {P::F10, "F10"},
    {P::Insert, "Ins"},
    {P::Delete, "Del"},
    {P::F11, "Рус/Lat"},
    {P::Digit1, "1", "!", "1", "!", true},
    {P::Digit2, "2", "@", "2", "\""},
    {P::Digit3, "3", "#", "3", "№"},
    {P::Digit4, "4", "$", "4", ";"},
    {P::Digit5, "5", "%", "5", "%"},
    {P::Digit6, "6", "^", "6", ":"},
    {P::Digit7, "7", "&", "7", "?"},
    {P::Digit8, "8", "*", "8", "*"},
    {P::Digit9, "9", "(", "9", "("},
    {P::Digit0, "0", ")", "0", ")"},
    {P::Minus, "-", "_", "-", "_"},
    {P::Equals, "=", "+", "=", "+"},
    {P::Backspace, "Backspace"},
    {P::Tab, "Tab", nullptr, nullptr, nullptr, true},
    {P::Q, "q", "Q", "й", "Й"},
    {P::W, "w", "W", "ц", "Ц"},
    {P::E, "e", "E", "у", "У"},
    {P::R, "r", "R", "к", "К"},
    {P::T, "t", "T", "е", "Е"},
    {P::Y, "y", "Y", "н", "Н"},
    {P::U, "u", "U", "г", "Г"},
    {P::I, "i", "I", "ш", "Ш"},
    {P::O, "o", "O", "щ", "Щ"},
    {P::P, "p", "P", "з", "З"},
    {P::LeftBracket, "[", "{", "х", "Х"},
    {P::RightBracket, "]", "}", "ъ", "Ъ"},
    {P::A, "a", "A", "ф", "Ф", true},
    {P::S, "s", "S", "ы", "Ы"},
    {P::D, "d", "D", "в", "В"},
    {P::F, "f", "F", "а", "А"},
    {P::G, "g", "G", "п", "П"},
    {P::H, "h", "H", "р", "Р"},
    {P::J, "j", "J", "о", "О"},
    {P::K, "k", "K", "л", "Л"},
    {P::L, "l", "L", "д", "Д"},
    {P::Semicolon, ";", ":", "ж", "Ж"},
    {P::Apostrophe, "'", "\"", "э", "Э"},
    {P::Enter, "Enter"},
    {P::Z, "z", "Z", "я", "Я", true},
    {P::X, "x", "X", "ч", "Ч"},
    {P::C, "c", "C", "с", "С"},
    {P::V, "v", "V", "м", "М"},
    {P::B, "b", "B", "и", "И"},
    {P::N, "n", "N", "т", "Т"},
    {P::M, "m", "M", "ь", "Ь"},
    {P::Comma, ",", "<", "б", "Б"},
    {P::Period, ".", ">", "ю", "Ю"},
    {P::Slash, "/", "?", ".", ","},
    {P::Space, "Пробел"},
    {P::Home, "Home", nullptr, nullptr, nullptr, true},
    {P::End, "End"},
    {P::PageUp, "PgUp"},
    {P::PageDown, "PgDn"},
    {P::Up, "↑"},
    {P::Down, "↓"},
    {P::Left, "←"},
    {P::Right, "→"},
};

const BoardKey* board_key(P position) {
  for (const BoardKey& k : kBoard)
    if (k.position == position) return &k;
  return nullptr;
}

}  // namespace

KeyBarStrip lay_out_keyboard(bool russian, const BoardLatches& latches) {
  std::vector<StripButton> buttons;
  for (const BoardKey& k : kBoard) {
    // Esc and its like keep this label; the Q key with russian and Shift shows Й instead.
    const char* label = k.lat;
    if (k.lat_shift != nullptr)
      label =
          russian ? (latches.shift ? k.rus_shift : k.rus) : (latches.shift ? k.lat_shift : k.lat);
    buttons.push_back(
        {"pos:" + std::to_string(static_cast<int>(k.position)), label, false, k.new_row});
  }
  // The latches join the row that Home began; the third value draws a held one lit.
  buttons.push_back({"latch:shift", "Shift", latches.shift});
  buttons.push_back({"latch:ctrl", "Ctrl", latches.ctrl});
  buttons.push_back({"latch:alt", "Alt", latches.alt});
  buttons.push_back({std::string(kKeyboardButton), "Скрыть"});
  return lay_out_buttons(buttons, kTextRows);
}

std::optional<BoardPress> board_press(std::string_view name, const BoardLatches& latches) {
  // Latches and the keyboard's own button give nullopt too, so the caller has to handle those
  // names itself.
  if (!name.starts_with("pos:")) return std::nullopt;
  int n = 0;
  const std::string_view digits = name.substr(4);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The number has to fill the rest of the name: "pos:", "pos:12x" and a number too big for int
  // are refused.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  const auto position = static_cast<P>(n);
  if (board_key(position) == nullptr) return std::nullopt;
  BoardPress p;
  p.press.position = position;
  p.press.mods.shift = latches.shift;
  p.press.mods.ctrl = latches.ctrl;
  p.press.mods.left_alt = latches.alt;
  // The Latin layout's character comes as typed text, as a host keyboard's
  // does; the live keyboard drops it when the press gave its key already.
  if (const BoardKey* k = board_key(position); k != nullptr && k->lat_shift != nullptr)
    p.text = latches.shift ? k->lat_shift : k->lat;
  else if (position == P::Space)
    p.text = " ";
  // The text is still empty for keys such as Enter and F1. It is the Latin character even while
  // the board shows Cyrillic: the Q key with Shift gives "Q".
  return p;
}

}  // namespace parta::window
