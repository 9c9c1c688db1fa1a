// The numbered errors of the construction language. The first error of a
// statement ends it and the run; its number and text are shown to the pupil.
#pragma once

#include <cstdint>
#include <string_view>

#include "parta/cp866.h"

namespace parta::geometry {

// `ErrorCode` 1 - 15; None is a statement that succeeded.
enum class ErrorCode : std::uint8_t {
  None = 0,
  TooManyNames = 1,         // "Слишком много имен" (in the table, never raised)
  NameRepeated = 2,         // "Повторение имени"
  UndefinedName = 3,        // "Неопределенное имя"
  Syntax = 4,               // "Синтаксис"
  MissingCommaOrParen = 5,  // "Пропущена "," или скобка )"
  Recursion = 6,            // "Рекурсия"
  MissingOpenParen = 7,     // "Отсутствует скобка ("
  InvalidDescription = 8,   // "Неверное описание"
  TooManyParameters = 9,    // "Слишком много параметров"
  NestingTooDeep = 10,      // "Превышение уровня вложения"
  MissingCloseParen = 11,   // "Пропущена скобка )"
  Overflow = 12,            // "Переполнение"
  CannotConstruct = 13,     // "Невозможно построить"
  MissingIdentifier = 14,   // "Отсутствует идентификатор"
  CannotCompute = 15        // "Невозможно вычислить"
};

constexpr int kErrorCount = 15;

// The error's number as shown ("ОШИБКА 13 : ...").
constexpr int ErrorNumber(ErrorCode code) { return static_cast<int>(code); }

// The error's text in UTF-8 and in CP866 (as the screen shows it); empty for
// None and for numbers outside 1 - 15.
std::string_view ErrorTextUtf8(ErrorCode code);
const Cp866Text& ErrorText(ErrorCode code);

}  // namespace parta::geometry
