// From SDL key events to BIOS keys. Pure functions over tables, so they can
// be checked without a display.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "parta/host.h"

namespace parta::window {

// One SDL key-down event: the physical key, the key of the host layout and
// the modifier state (KMOD_* bits).
struct KeyPress {
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  SDL_Keycode sym = SDLK_UNKNOWN;
  std::uint16_t mod = KMOD_NONE;
};

// Keys the window keeps for itself; the programs never see them.
enum class HostCommand { None, ToggleLayout, Screenshot, Fullscreen };

// The Rus/Lat toggle key, named in the window title.
inline constexpr const char* kToggleKeyName = "F11";

HostCommand host_command(const KeyPress& press);

// The BIOS key of a key that does not type text: Enter, Esc, Tab, Backspace,
// F-keys and the cursor block (with Shift, Ctrl or Alt), the keypad with Num
// Lock off, Ctrl+letters, Alt+letters and Alt+digits. nullopt for keys that
// type text (they arrive as text input) and for keys the BIOS ignores.
std::optional<Key> bios_key(const KeyPress& press);

// Ctrl or the left Alt is held: such a press never types text. (The right
// Alt is left alone: it is AltGr on many layouts.)
bool is_chord(const KeyPress& press);

}  // namespace parta::window
