// Statement execution: read the statement, evaluate its description, store
// the result under the statement's name.
#include "parta/geometry/interpreter.h"

#include "evaluation.h"

namespace parta::geometry {

Interpreter::Interpreter(Drawing& drawing, RandomSource random)
    : drawing_(drawing), random_(std::move(random)) {}

// Names from an earlier run are forgotten; the random source is reseeded only if it has a seed
// function.
void Interpreter::StartRun() {
  table_.Clear();
  if (random_.seed) random_.seed();
}

// The pointer leads into the table itself, so StartRun empties the object it shows.
const GeoObject* Interpreter::Find(std::string_view name) const {
  const int index = table_.Find(name);
  return index == 0 ? nullptr : &table_.entry(index);
}

StatementResult Interpreter::Execute(Cp866View line) {
  StatementResult result;
  std::string text(line.bytes());
  text += ' ';
  // With the appended blank, an empty line is exactly one blank; that and lines starting with '*'
  // are skipped.
  if (text == " " || text[0] == '*') {
    result.skipped = true;
    return result;
  }
  Evaluation evaluation(table_, drawing_, random_);
  const StatementRead read = ReadStatement(text, evaluation);
  result.error = read.error;
  result.position = read.position;
  result.cleared = evaluation.cleared();
  result.stop = evaluation.stopped();
  // A failed or incomplete description stores nothing. AddNamed returns 0 when the named area is
  // full.
  if (read.error == ErrorCode::None && evaluation.DescriptionComplete()) {
    result.stored = table_.AddNamed(evaluation.name(), table_.entry(ObjectTable::kResultIndex));
  }
  return result;
}

}  // namespace parta::geometry
