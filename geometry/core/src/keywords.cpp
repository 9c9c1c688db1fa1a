// The keyword table and the lookup of the keyword a text begins with.
#include "parta/geometry/keywords.h"

#include <array>

#include "parta/cp866.h"

namespace parta::geometry {
namespace {

// The position is the numeric value of the Keyword, so the order must follow the enum. Two entries
// differ only in letter case and are separate keywords.
constexpr std::array<std::string_view, kKeywordCount + 1> kTexts = {
    "",
    "точка",
    "отрезок",
    "луч",
    "прямая",
    "окружность",
    "угол",
    "треугольник",
    "середина",
    "биссектриса",
    "перпендикуляр",
    "параллельная",
    "касательная",
    "площадь",
    "длина",
    "УГОЛ",
    "принадлежность",
    "вектор",
    "скаляр",
    "очистка",
    "стоп",
};

// Converted once, on the first call, and shared afterwards.
const std::array<Cp866Text, kKeywordCount + 1>& Cp866Texts() {
  static const std::array<Cp866Text, kKeywordCount + 1> texts = [] {
    std::array<Cp866Text, kKeywordCount + 1> t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = to_cp866(kTexts[i]);
    return t;
  }();
  return texts;
}

// A value outside the table falls back to slot 0 instead of reading past the end.
std::size_t Index(Keyword keyword) {
  const auto n = static_cast<std::size_t>(keyword);
  return n < kTexts.size() ? n : 0;
}

}  // namespace

std::string_view KeywordTextUtf8(Keyword keyword) { return kTexts[Index(keyword)]; }

const Cp866Text& KeywordText(Keyword keyword) { return Cp866Texts()[Index(keyword)]; }

Keyword FindKeyword(Cp866View text) {
  const auto& texts = Cp866Texts();
  // Slot 0 stands for Keyword::None, so the search begins at 1. The first match wins: a text that
  // begins another must come after it.
  for (std::size_t i = 1; i < texts.size(); ++i) {
    if (text.bytes().starts_with(texts[i].bytes())) return static_cast<Keyword>(i);
  }
  return Keyword::None;
}

}  // namespace parta::geometry
