// The error table: numbers and texts are fixed.
#include "parta/geometry/errors.h"

#include <array>

#include "parta/cp866.h"

namespace parta::geometry {
namespace {

// The position is the error number, so texts must not be reordered. A missing text at the end
// would still compile and leave an empty entry.
constexpr std::array<std::string_view, kErrorCount + 1> kTexts = {
    "",
    "Слишком много имен",
    "Повторение имени",
    "Неопределенное имя",
    "Синтаксис",
    "Пропущена \",\" или скобка )",
    "Рекурсия",
    "Отсутствует скобка (",
    "Неверное описание",
    "Слишком много параметров",
    "Превышение уровня вложения",
    "Пропущена скобка )",
    "Переполнение",
    "Невозможно построить",
    "Отсутствует идентификатор",
    "Невозможно вычислить",
};

// A code outside the table, negative ones included since they become huge when unsigned, falls
// back to entry 0.
std::size_t Index(ErrorCode code) {
  const auto n = static_cast<std::size_t>(code);
  return n < kTexts.size() ? n : 0;
}

}  // namespace

std::string_view ErrorTextUtf8(ErrorCode code) { return kTexts[Index(code)]; }

// All texts are converted once, on the first call; the returned reference stays valid afterwards
// because the array is static.
const Cp866Text& ErrorText(ErrorCode code) {
  static const std::array<Cp866Text, kErrorCount + 1> cp866 = [] {
    std::array<Cp866Text, kErrorCount + 1> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = to_cp866(kTexts[i]);
    return texts;
  }();
  return cp866[Index(code)];
}

}  // namespace parta::geometry
