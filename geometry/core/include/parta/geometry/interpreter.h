// The interpreter: runs one statement of a construction program at a time,
// builds its object from numbers and earlier objects, draws it through a
// Drawing and keeps the named objects in the object table for the rest of
// the run.
//
// A run, as the program drives it:
//
//   ScreenOfTheRun screen;                       // a ScreenDrawing on the graphics
//   Interpreter interpreter(screen, PlatformRandom());
//   interpreter.StartRun();                      // empty table, seeded "#"
//   for each line (an empty text past the end of the program):
//     StatementResult r = interpreter.Execute(line);
//     r.error != None: ErrorBarText(index, r.error); the run ends
//     r.stop: the run ends
//
// The first error of a statement ends it: nothing of it is stored, though
// what it drew before the error stays drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parta/geometry/drawing.h"
#include "parta/geometry/errors.h"
#include "parta/geometry/keywords.h"
#include "parta/geometry/objects.h"
#include "parta/geometry/random_source.h"
#include "parta/geometry/signature.h"

namespace parta::geometry {

constexpr int kMaxGroupLevels = 8;
constexpr int kMaxArguments = 3;

struct StatementResult {
  ErrorCode error = ErrorCode::None;
  std::size_t position = 0;  // where in the line the error was raised
  bool skipped = false;      // an empty line or a comment: nothing was run
  bool cleared = false;      // "очистка" cleared the drawing
  bool stop = false;         // "стоп": the run ends
  int stored = 0;            // the table entry that received the object, 0 if none
};

class Interpreter {
 public:
  Interpreter(Drawing& drawing, RandomSource random);

  // Start of a run: an empty object table and a freshly seeded random source.
  void StartRun();

  // One program line as typed (CP866, without the blank the reader appends).
  // An empty line and a line beginning with "*" are skipped.
  StatementResult Execute(Cp866View line);

  const ObjectTable& table() const { return table_; }
  // The named object with this name, or nullptr.
  const GeoObject* Find(std::string_view name) const;

 private:
  class Evaluation;

  Drawing& drawing_;
  RandomSource random_;
  ObjectTable table_;
};

}  // namespace parta::geometry
