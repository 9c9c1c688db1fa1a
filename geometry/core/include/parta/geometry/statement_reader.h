// Reading one statement: its head (name, "=", keyword) and the tokens of its
// description, handed one after the other to the interpreter's operations.
#pragma once

#include <cstddef>
#include <string_view>

#include "parta/geometry/errors.h"
#include "parta/geometry/keywords.h"

namespace parta::geometry {

// What the reader asks of the interpreter. Every token operation returns the
// error it raised, or None to go on.
class TokenOperations {
 public:
  virtual ~TokenOperations() = default;

  // Whether a named object of this run has this name.
  virtual bool IsDefined(std::string_view name) const = 0;

  // Keyword 19 ("очистка") and keyword 20 ("стоп").
  virtual void ClearDrawing() = 0;
  virtual void Stop() = 0;

  // The description of a statement with this name and keyword begins.
  virtual void BeginDescription(std::string_view name, Keyword keyword) = 0;
  virtual ErrorCode OpenGroup() = 0;
  virtual ErrorCode CloseGroup() = 0;
  virtual ErrorCode Comma() = 0;
  virtual ErrorCode Number(double value) = 0;
  virtual ErrorCode RandomNumber() = 0;  // "#"
  virtual ErrorCode PickedPoint() = 0;   // "@"
  virtual ErrorCode Name(std::string_view name) = 0;

  // Group levels open now (0 before the first "(" and after the outermost ")").
  virtual int OpenLevels() const = 0;
  // Whether the outermost group has closed.
  virtual bool DescriptionComplete() const = 0;
};

struct StatementRead {
  ErrorCode error = ErrorCode::None;
  std::size_t position = 0;  // where in the text the error was raised
  Keyword keyword = Keyword::None;
};

// Reads one statement text (a program line with its appended blank; the
// empty-line and comment tests are the caller's) and drives `ops`. Stops at
// the first error. A description that does not begin with "(" fails with
// error 7 when it begins with another token and error 4 otherwise; a ninth
// nested "(" is the operations' error 10.
StatementRead ReadStatement(std::string_view text, TokenOperations& ops);

}  // namespace parta::geometry
