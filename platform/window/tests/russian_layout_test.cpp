/*
 * Checks russian_letter, which turns a key position and an upper-case flag into a Russian letter
 * or nothing. One test walks the letter keys row by row in both cases; the other expects nothing
 * for keys outside them.
 */
#include "russian_layout.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <string>

namespace parta::window {
namespace {

// Each row of the Latin keyboard by position, and what it types in the Russian layout.
struct Row {
  // UTF-32 holds one element per letter, so size() and the index count letters; in UTF-8 they
  // would count bytes.
  std::u32string lower, upper;
  std::initializer_list<SDL_Scancode> keys;
};

TEST(RussianLayout, LettersByPosition) {
  const Row rows[] = {
      {U"ё", U"Ё", {SDL_SCANCODE_GRAVE}},
      {U"йцукенгшщзхъ",
       U"ЙЦУКЕНГШЩЗХЪ",
       {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
        SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
        SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET}},
      {U"фывапролджэ",
       U"ФЫВАПРОЛДЖЭ",
       {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
        SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON,
        SDL_SCANCODE_APOSTROPHE}},
      {U"ячсмитьбю",
       U"ЯЧСМИТЬБЮ",
       {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
        SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD}},
  };
  for (const Row& row : rows) {
    // Keys and letters are paired by index, so a row with unequal counts stops the test before the
    // loop reads past lower.
    ASSERT_EQ(row.keys.size(), row.lower.size());
    std::size_t i = 0;
    // An initializer_list has no operator[], hence the separate counter. D is third in its row, so
    // i is 2 and it must give в or В.
    for (SDL_Scancode key : row.keys) {
      EXPECT_EQ(russian_letter(key, false), row.lower[i]) << SDL_GetScancodeName(key);
      EXPECT_EQ(russian_letter(key, true), row.upper[i]) << SDL_GetScancodeName(key);
      ++i;
    }
  }
}

TEST(RussianLayout, OtherKeysAreNotLetters) {
  for (SDL_Scancode key : {SDL_SCANCODE_1, SDL_SCANCODE_0, SDL_SCANCODE_SLASH, SDL_SCANCODE_SPACE,
                           SDL_SCANCODE_MINUS, SDL_SCANCODE_RETURN, SDL_SCANCODE_F1})
    EXPECT_EQ(russian_letter(key, false), std::nullopt) << SDL_GetScancodeName(key);
}

}  // namespace
}  // namespace parta::window
