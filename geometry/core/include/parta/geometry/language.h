// The lexical rules of the construction language: blanks, names and numbers.
// Texts are CP866; names and numbers are plain ASCII characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace parta::geometry {

constexpr std::size_t kMaxLineLength = 60;  // characters of a program line
constexpr int kMaxProgramLines = 255;

constexpr bool IsBlank(char c) { return c == ' '; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The position of the first character at or after `pos` that is not a blank.
std::size_t SkipBlanks(std::string_view text, std::size_t pos);

// A name: a Latin letter, then one Latin letter or digit if there is one.
// `pos` must stand on a Latin letter; returns the name's end.
std::size_t ReadName(std::string_view text, std::size_t pos);

struct NumberRead {
  double value = 0;
  std::size_t end = 0;  // the first character not read
};

// A number at `pos` (which must stand on a digit): digits, optionally one "."
// and further digits, with the length rule: before each character the value
// read so far is compared with 1000 and the number ends once it is 1000 or
// more. So 12345 reads as 1234 and 1234.5 as 1234, leaving the rest.
NumberRead ReadNumber(std::string_view text, std::size_t pos);

}  // namespace parta::geometry
