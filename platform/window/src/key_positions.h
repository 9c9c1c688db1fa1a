// SDL's key events as the platform's host-neutral key presses.
#pragma once

#include <SDL_keyboard.h>

#include "parta/key_position.h"

namespace parta::window {

KeyPosition key_position(SDL_Scancode scancode);

// The press of an SDL key-down event: position, modifiers (KMOD_* bits) and
// the Latin letter of the host layout's key, if it has one.
KeyPress key_press(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod, bool repeat);

// The desktop's key for switching windows (Alt+Tab, with or without Shift):
// the keyboard grab lets it through, so a user can always leave the window.
// Alt+F-keys and Ctrl+F-keys stay the programs'.
bool leaves_window(SDL_Scancode scancode, std::uint16_t mod);

}  // namespace parta::window
