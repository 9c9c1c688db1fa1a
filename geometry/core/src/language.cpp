// Blanks, names and numbers of the construction language.
#include "parta/geometry/language.h"

namespace parta::geometry {

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::size_t ReadName(std::string_view text, std::size_t pos) {
  ++pos;  // the first letter
  if (pos < text.size() && (IsLatinLetter(text[pos]) || IsDigit(text[pos]))) ++pos;
  return pos;
}

NumberRead ReadNumber(std::string_view text, std::size_t pos) {
  // The value is compared with 1000 before every character, the point
  // included, so at most four digits ever stand before the point.
  double v = 0;
  auto more = [&] { return pos < text.size() && v < 1000; };
  while (more() && IsDigit(text[pos])) {
    v = v * 10 + (text[pos] - '0');
    ++pos;
  }
  if (more() && text[pos] == '.') {
    ++pos;
    double scale = 1;
    while (more() && IsDigit(text[pos])) {
      scale /= 10;
      v += (text[pos] - '0') * scale;
      ++pos;
    }
  }
  return {v, pos};
}

}  // namespace parta::geometry
