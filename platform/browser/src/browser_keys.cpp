/*
 * Turns a browser key-down into the platform's key press. browser_key() finds the position through
 * key_position() from the code alone, while the host letter and the text come from the key, so one
 * physical key keeps its position on every host layout. The flags fill the modifiers and also
 * decide whether the character counts as text. No state is kept between presses.
 */
#include "browser_keys.h"

#include <array>
#include <utility>

namespace parta::browser {
namespace {

using P = KeyPosition;

// clang-format off
constexpr std::array<std::pair<std::string_view, KeyPosition>, 87> kPositions{{
  {"Escape", P::Escape},
  {"F1", P::F1}, {"F2", P::F2}, {"F3", P::F3}, {"F4", P::F4}, {"F5", P::F5}, {"F6", P::F6},
  {"F7", P::F7}, {"F8", P::F8}, {"F9", P::F9}, {"F10", P::F10}, {"F11", P::F11}, {"F12", P::F12},
  {"Backquote", P::Grave},
  {"Digit1", P::Digit1}, {"Digit2", P::Digit2}, {"Digit3", P::Digit3}, {"Digit4", P::Digit4},
  {"Digit5", P::Digit5}, {"Digit6", P::Digit6}, {"Digit7", P::Digit7}, {"Digit8", P::Digit8},
  {"Digit9", P::Digit9}, {"Digit0", P::Digit0},
  {"Minus", P::Minus}, {"Equal", P::Equals}, {"Backspace", P::Backspace}, {"Tab", P::Tab},
  {"KeyQ", P::Q}, {"KeyW", P::W}, {"KeyE", P::E}, {"KeyR", P::R}, {"KeyT", P::T},
  {"KeyY", P::Y}, {"KeyU", P::U}, {"KeyI", P::I}, {"KeyO", P::O}, {"KeyP", P::P},
  {"BracketLeft", P::LeftBracket}, {"BracketRight", P::RightBracket},
  {"Backslash", P::Backslash},
  {"KeyA", P::A}, {"KeyS", P::S}, {"KeyD", P::D}, {"KeyF", P::F}, {"KeyG", P::G},
  {"KeyH", P::H}, {"KeyJ", P::J}, {"KeyK", P::K}, {"KeyL", P::L},
  {"Semicolon", P::Semicolon}, {"Quote", P::Apostrophe}, {"Enter", P::Enter},
  {"KeyZ", P::Z}, {"KeyX", P::X}, {"KeyC", P::C}, {"KeyV", P::V}, {"KeyB", P::B},
  {"KeyN", P::N}, {"KeyM", P::M},
  {"Comma", P::Comma}, {"Period", P::Period}, {"Slash", P::Slash}, {"Space", P::Space},
  {"Insert", P::Insert}, {"Delete", P::Delete}, {"Home", P::Home}, {"End", P::End},
  {"PageUp", P::PageUp}, {"PageDown", P::PageDown},
  {"ArrowUp", P::Up}, {"ArrowDown", P::Down}, {"ArrowLeft", P::Left}, {"ArrowRight", P::Right},
  {"Numpad0", P::Kp0}, {"Numpad1", P::Kp1}, {"Numpad2", P::Kp2}, {"Numpad3", P::Kp3},
  {"Numpad4", P::Kp4}, {"Numpad5", P::Kp5}, {"Numpad6", P::Kp6}, {"Numpad7", P::Kp7},
  {"Numpad8", P::Kp8}, {"Numpad9", P::Kp9}, {"NumpadDecimal", P::KpPeriod},
  {"NumpadEnter", P::KpEnter},
  // The key between left Shift and Z on European keyboards.
  {"IntlBackslash", P::Backslash},
}};
// clang-format on

// One Unicode character: KeyboardEvent.key names a key otherwise ("Enter",
// "Dead", "Process" while composing).
bool one_character(std::string_view key) {
  // Guards the read of key[0] below.
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  // The lead byte of a UTF-8 sequence tells its length: "й" starts with 0xD0, so 2 bytes are
  // expected and 2 are there. "Dead" starts with an ASCII byte, so 1 is expected against 4, and it
  // is refused.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return key.size() == length;
}

}  // namespace

KeyPosition key_position(std::string_view code) {
  for (const auto& [name, position] : kPositions)
    if (name == code) return position;
  // A code without an entry is no error: browser_key() still fills the modifiers, the letter and
  // the text.
  return P::Unknown;
}

BrowserKey browser_key(std::string_view code, std::string_view key, unsigned flags) {
  BrowserKey k;
  KeyPress& p = k.press;
  p.position = key_position(code);
  p.mods.shift = (flags & kShift) != 0;
  p.mods.ctrl = (flags & kCtrl) != 0;
  p.mods.left_alt = (flags & kLeftAlt) != 0;
  p.mods.right_alt = (flags & kRightAlt) != 0;
  p.mods.caps_lock = (flags & kCapsLock) != 0;
  p.mods.num_lock = (flags & kNumLock) != 0;
  p.repeat = (flags & kRepeat) != 0;
  // Set even when Ctrl, Alt or Meta holds back the text, so a shortcut can still be told by its
  // letter. It stays empty for "й", digits and named keys.
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') p.host_letter = key[0];
  // Capitals from Shift or Caps Lock fold to the small letter: 'Q' - 'A' + 'a' is 'q'.
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
    p.host_letter = static_cast<char>(key[0] - 'A' + 'a');
  // A character typed with Ctrl or the left Alt is a command, not text; AltGr
  // (which some systems report as Ctrl+Alt) types text.
  const bool command = (p.mods.ctrl && !p.mods.right_alt) || p.mods.left_alt || (flags & kMeta);
  // With "€", kCtrl | kRightAlt gives text, since the right Alt cancels Ctrl; kCtrl alone,
  // kLeftAlt or kMeta leaves text empty.
  if (one_character(key) && !command) k.text = std::string(key);
  return k;
}

}  // namespace parta::browser
