/*
 * Finds a Cyrillic letter by searching a constant table of 33 keys, one for each letter of the
 * Russian alphabet. The lookup goes by physical key, so the layout active on the host has no
 * effect on the result.
 */
#include "russian_layout.h"

#include <array>

namespace parta::window {
namespace {

struct RussianKey {
  SDL_Scancode scancode;
  // Both cases are stored because no single offset links them: а and А are 0x20 apart, but ё
  // (U+0451) and Ё (U+0401) are 0x50 apart.
  char32_t lower, upper;
};

// clang-format off
constexpr std::array kRussianKeys{
  RussianKey{SDL_SCANCODE_GRAVE,        U'ё', U'Ё'},
  RussianKey{SDL_SCANCODE_Q,            U'й', U'Й'},
  RussianKey{SDL_SCANCODE_W,            U'ц', U'Ц'},
  RussianKey{SDL_SCANCODE_E,            U'у', U'У'},
  RussianKey{SDL_SCANCODE_R,            U'к', U'К'},
  RussianKey{SDL_SCANCODE_T,            U'е', U'Е'},
  RussianKey{SDL_SCANCODE_Y,            U'н', U'Н'},
  RussianKey{SDL_SCANCODE_U,            U'г', U'Г'},
  RussianKey{SDL_SCANCODE_I,            U'ш', U'Ш'},
  RussianKey{SDL_SCANCODE_O,            U'щ', U'Щ'},
  RussianKey{SDL_SCANCODE_P,            U'з', U'З'},
  RussianKey{SDL_SCANCODE_LEFTBRACKET,  U'х', U'Х'},
  RussianKey{SDL_SCANCODE_RIGHTBRACKET, U'ъ', U'Ъ'},
  RussianKey{SDL_SCANCODE_A,            U'ф', U'Ф'},
  RussianKey{SDL_SCANCODE_S,            U'ы', U'Ы'},
  RussianKey{SDL_SCANCODE_D,            U'в', U'В'},
  RussianKey{SDL_SCANCODE_F,            U'а', U'А'},
  RussianKey{SDL_SCANCODE_G,            U'п', U'П'},
  RussianKey{SDL_SCANCODE_H,            U'р', U'Р'},
  RussianKey{SDL_SCANCODE_J,            U'о', U'О'},
  RussianKey{SDL_SCANCODE_K,            U'л', U'Л'},
  RussianKey{SDL_SCANCODE_L,            U'д', U'Д'},
  RussianKey{SDL_SCANCODE_SEMICOLON,    U'ж', U'Ж'},
  RussianKey{SDL_SCANCODE_APOSTROPHE,   U'э', U'Э'},
  RussianKey{SDL_SCANCODE_Z,            U'я', U'Я'},
  RussianKey{SDL_SCANCODE_X,            U'ч', U'Ч'},
  RussianKey{SDL_SCANCODE_C,            U'с', U'С'},
  RussianKey{SDL_SCANCODE_V,            U'м', U'М'},
  RussianKey{SDL_SCANCODE_B,            U'и', U'И'},
  RussianKey{SDL_SCANCODE_N,            U'т', U'Т'},
  RussianKey{SDL_SCANCODE_M,            U'ь', U'Ь'},
  RussianKey{SDL_SCANCODE_COMMA,        U'б', U'Б'},
  RussianKey{SDL_SCANCODE_PERIOD,       U'ю', U'Ю'},
};
// clang-format on

}  // namespace

std::optional<char32_t> russian_letter(SDL_Scancode scancode, bool capital) {
  // The caller decides the case, as Shift and Caps Lock are not looked at here. SDL_SCANCODE_Q
  // gives Й with capital set and й without.
  for (const RussianKey& k : kRussianKeys)
    if (k.scancode == scancode) return capital ? k.upper : k.lower;
  // The digit row, slash and backslash end here, since they carry no letter in this table.
  return std::nullopt;
}

}  // namespace parta::window
