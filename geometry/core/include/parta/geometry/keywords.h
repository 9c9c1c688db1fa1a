// The statement keywords 1 - 20. The number is a keyword's identity for the
// interpreter and for the editor's function keys (F1 - F10, Alt+F1 - Alt+F10).
#pragma once

#include <cstdint>
#include <string_view>

#include "parta/cp866.h"

namespace parta::geometry {

enum class Keyword : std::uint8_t {
  None = 0,
  Point = 1,           // "точка"
  Segment = 2,         // "отрезок"
  Ray = 3,             // "луч"
  Line = 4,            // "прямая"
  Circle = 5,          // "окружность"
  Angle = 6,           // "угол"
  Triangle = 7,        // "треугольник"
  Midpoint = 8,        // "середина"
  Bisector = 9,        // "биссектриса"
  Perpendicular = 10,  // "перпендикуляр"
  Parallel = 11,       // "параллельная"
  Tangent = 12,        // "касательная"
  Area = 13,           // "площадь"
  Length = 14,         // "длина"
  AngleSize = 15,      // "УГОЛ"
  Membership = 16,     // "принадлежность"
  Vector = 17,         // "вектор"
  Scalar = 18,         // "скаляр"
  Clear = 19,          // "очистка"
  Stop = 20            // "стоп"
};

constexpr int kKeywordCount = 20;

// The keyword's text in UTF-8 and in CP866; empty for None and numbers outside 1 - 20.
std::string_view KeywordTextUtf8(Keyword keyword);
const Cp866Text& KeywordText(Keyword keyword);
inline const Cp866Text& KeywordText(int number) {
  return KeywordText(static_cast<Keyword>(number));
}

// The first keyword, in number order, that the CP866 text begins with,
// character for character (so "угол" and "УГОЛ" are told apart); None if
// the text begins with no keyword.
Keyword FindKeyword(Cp866View text);

}  // namespace parta::geometry
