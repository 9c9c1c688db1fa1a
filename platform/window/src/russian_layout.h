// The standard Russian (ЙЦУКЕН) layout by key position, for the Rus mode of
// the window on hosts without a Russian keyboard layout.
#pragma once

#include <SDL_scancode.h>

#include <optional>

namespace parta::window {

// The Cyrillic letter on a key in the Russian layout (capital when asked),
// or nullopt for keys that are not letters there.
std::optional<char32_t> russian_letter(SDL_Scancode scancode, bool capital);

}  // namespace parta::window
