// From host key presses to BIOS keys, by key position. Pure functions over
// tables.
#pragma once

#include <optional>

#include "parta/host.h"
#include "parta/key_position.h"

namespace parta::key_map {

// The BIOS key of a key that does not type text: Enter, Esc, Tab, Backspace,
// F-keys and the cursor block (with Shift, Ctrl or Alt), the keypad with Num
// Lock off, Ctrl+letters, Alt+letters and Alt+digits. nullopt for keys that
// type text (they arrive as text input) and for keys the BIOS ignores.
std::optional<Key> bios_key(const KeyPress& press);

// Ctrl or the left Alt is held: such a press never types text. (The right
// Alt is left alone: it is AltGr on many layouts.)
bool is_chord(const KeyPress& press);

// What the key types in the Russian (ЙЦУКЕН) layout: the letters, the
// punctuation and the shifted digits; nullopt for keys that type nothing
// there (Space and the keypad type the same in both layouts).
std::optional<char32_t> russian_char(const KeyPress& press);

}  // namespace parta::key_map
