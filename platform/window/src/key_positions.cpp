/*
 * Turns an SDL key event into a host-neutral KeyPress by splitting it into three independent
 * parts: where the key sits, which modifiers are held and which Latin letter the host layout puts
 * there. The position comes from a linear search of a constant table keyed by scancode, so it does
 * not depend on the host layout. The letter comes from the keycode, which does. leaves_window
 * works on the raw SDL values instead and needs no KeyPress, so a caller can test it first.
 * Nothing here keeps state between calls.
 */
#include "key_positions.h"

#include <array>
#include <utility>

namespace parta::window {
namespace {

using P = KeyPosition;

// clang-format off
constexpr std::array<std::pair<SDL_Scancode, KeyPosition>, 87> kPositions{{
  {SDL_SCANCODE_ESCAPE, P::Escape},
  {SDL_SCANCODE_F1, P::F1}, {SDL_SCANCODE_F2, P::F2}, {SDL_SCANCODE_F3, P::F3},
  {SDL_SCANCODE_F4, P::F4}, {SDL_SCANCODE_F5, P::F5}, {SDL_SCANCODE_F6, P::F6},
  {SDL_SCANCODE_F7, P::F7}, {SDL_SCANCODE_F8, P::F8}, {SDL_SCANCODE_F9, P::F9},
  {SDL_SCANCODE_F10, P::F10}, {SDL_SCANCODE_F11, P::F11}, {SDL_SCANCODE_F12, P::F12},
  {SDL_SCANCODE_GRAVE, P::Grave},
  {SDL_SCANCODE_1, P::Digit1}, {SDL_SCANCODE_2, P::Digit2}, {SDL_SCANCODE_3, P::Digit3},
  {SDL_SCANCODE_4, P::Digit4}, {SDL_SCANCODE_5, P::Digit5}, {SDL_SCANCODE_6, P::Digit6},
  {SDL_SCANCODE_7, P::Digit7}, {SDL_SCANCODE_8, P::Digit8}, {SDL_SCANCODE_9, P::Digit9},
  {SDL_SCANCODE_0, P::Digit0},
  {SDL_SCANCODE_MINUS, P::Minus}, {SDL_SCANCODE_EQUALS, P::Equals},
  {SDL_SCANCODE_BACKSPACE, P::Backspace}, {SDL_SCANCODE_TAB, P::Tab},
  {SDL_SCANCODE_Q, P::Q}, {SDL_SCANCODE_W, P::W}, {SDL_SCANCODE_E, P::E}, {SDL_SCANCODE_R, P::R},
  {SDL_SCANCODE_T, P::T}, {SDL_SCANCODE_Y, P::Y}, {SDL_SCANCODE_U, P::U}, {SDL_SCANCODE_I, P::I},
  {SDL_SCANCODE_O, P::O}, {SDL_SCANCODE_P, P::P},
  {SDL_SCANCODE_LEFTBRACKET, P::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, P::RightBracket},
  {SDL_SCANCODE_BACKSLASH, P::Backslash},
  {SDL_SCANCODE_A, P::A}, {SDL_SCANCODE_S, P::S}, {SDL_SCANCODE_D, P::D}, {SDL_SCANCODE_F, P::F},
  {SDL_SCANCODE_G, P::G}, {SDL_SCANCODE_H, P::H}, {SDL_SCANCODE_J, P::J}, {SDL_SCANCODE_K, P::K},
  {SDL_SCANCODE_L, P::L}, {SDL_SCANCODE_SEMICOLON, P::Semicolon},
  {SDL_SCANCODE_APOSTROPHE, P::Apostrophe}, {SDL_SCANCODE_RETURN, P::Enter},
  {SDL_SCANCODE_Z, P::Z}, {SDL_SCANCODE_X, P::X}, {SDL_SCANCODE_C, P::C}, {SDL_SCANCODE_V, P::V},
  {SDL_SCANCODE_B, P::B}, {SDL_SCANCODE_N, P::N}, {SDL_SCANCODE_M, P::M},
  {SDL_SCANCODE_COMMA, P::Comma}, {SDL_SCANCODE_PERIOD, P::Period},
  {SDL_SCANCODE_SLASH, P::Slash}, {SDL_SCANCODE_SPACE, P::Space},
  {SDL_SCANCODE_INSERT, P::Insert}, {SDL_SCANCODE_DELETE, P::Delete},
  {SDL_SCANCODE_HOME, P::Home}, {SDL_SCANCODE_END, P::End},
  {SDL_SCANCODE_PAGEUP, P::PageUp}, {SDL_SCANCODE_PAGEDOWN, P::PageDown},
  {SDL_SCANCODE_UP, P::Up}, {SDL_SCANCODE_DOWN, P::Down},
  {SDL_SCANCODE_LEFT, P::Left}, {SDL_SCANCODE_RIGHT, P::Right},
  {SDL_SCANCODE_KP_0, P::Kp0}, {SDL_SCANCODE_KP_1, P::Kp1}, {SDL_SCANCODE_KP_2, P::Kp2},
  {SDL_SCANCODE_KP_3, P::Kp3}, {SDL_SCANCODE_KP_4, P::Kp4}, {SDL_SCANCODE_KP_5, P::Kp5},
  {SDL_SCANCODE_KP_6, P::Kp6}, {SDL_SCANCODE_KP_7, P::Kp7}, {SDL_SCANCODE_KP_8, P::Kp8},
  {SDL_SCANCODE_KP_9, P::Kp9}, {SDL_SCANCODE_KP_PERIOD, P::KpPeriod},
  {SDL_SCANCODE_KP_ENTER, P::KpEnter},
  // The key between left Shift and Z on European keyboards.
  {SDL_SCANCODE_NONUSBACKSLASH, P::Backslash},
}};
// clang-format on

}  // namespace

KeyPosition key_position(SDL_Scancode scancode) {
  // The first match wins, so a scancode should appear once in the table. Two scancodes may share a
  // position, as both backslash keys do.
  for (const auto& [sdl, position] : kPositions)
    if (sdl == scancode) return position;
  // Keys outside the table, such as Shift itself or the keypad's plus and minus, end here.
  // key_press still fills in the modifiers and the letter for them.
  return P::Unknown;
}

KeyPress key_press(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool repeat) {
  KeyPress press;
  press.position = key_position(scancode);
  press.mods.shift = (mod & KMOD_SHIFT) != 0;
  press.mods.ctrl = (mod & KMOD_CTRL) != 0;
  // The Alt keys are kept apart because the right one is AltGr on many layouts, while Shift and
  // Ctrl count from either side.
  press.mods.left_alt = (mod & KMOD_LALT) != 0;
  press.mods.right_alt = (mod & KMOD_RALT) != 0;
  press.mods.caps_lock = (mod & KMOD_CAPS) != 0;
  press.mods.num_lock = (mod & KMOD_NUM) != 0;
  // SDLK_a to SDLK_z are consecutive, so the offset gives the letter, in lower case even with
  // Shift held. On a French AZERTY layout the key at SDL_SCANCODE_Q has position Q but letter 'a'.
  // A Cyrillic keycode falls outside the range and leaves host_letter at its default.
  if (sym >= SDLK_a && sym <= SDLK_z) press.host_letter = static_cast<char>('a' + (sym - SDLK_a));
  press.repeat = repeat;
  return press;
}

bool leaves_window(SDL_Scancode scancode, std::uint16_t mod) {
  // Either Alt will do, and Shift and the lock keys are ignored, but Ctrl or GUI rules the press
  // out: Alt+Shift+Tab is true, Ctrl+Alt+Tab false.
  return scancode == SDL_SCANCODE_TAB && (mod & KMOD_ALT) != 0 &&
         (mod & (KMOD_CTRL | KMOD_GUI)) == 0;
}

}  // namespace parta::window
