// The two steps of the interpreter as tables. When a group closes, its
// signature picks a row of the construction table (construction_table.cpp);
// when the outermost group has closed, the statement keyword picks a row of
// the keyword table (keyword_table.cpp). A row names the signatures it
// accepts, the kind of the object it leaves, the construction that computes
// the object's numbers and the drawing that puts it on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "parta/geometry/drawing.h"
#include "parta/geometry/errors.h"
#include "parta/geometry/interpreter.h"
#include "parta/geometry/keywords.h"
#include "parta/geometry/objects.h"
#include "parta/geometry/signature.h"

namespace parta::geometry {

// What a step leaves for the steps after it within one statement.
struct StepState {
  double test_value = 0;          // shared by the membership constructions and keyword 16
  bool selected_segment = false;  // the last group closed selected a segment (k = 4, 5, 6)
};

// What a construction and a drawing work on. In the keyword step there are
// no arguments: the work is on the statement's object alone.
struct StepWork {
  Signature signature;
  std::array<const GeoObject*, kMaxArguments> arguments{};
  GeoObject& object;  // the object being built
  StepState& state;
  Drawing& drawing;

  const GeoObject& argument(int i) const { return *arguments[static_cast<std::size_t>(i)]; }
  // The object's own point i, as the keyword steps read it.
  WorldPoint point(int i) const { return object.point(i); }
};

// Computes the numbers of the object (a construction that cannot be done
// returns its error and leaves nothing to draw).
using Construction = ErrorCode (*)(StepWork& work);
// Draws the object and shows what it shows; only the panel can fail (error 12).
using ObjectDrawing = ErrorCode (*)(const StepWork& work);

// The object keeps the kind its construction gave it (copies, selected parts).
constexpr std::optional<ObjectKind> kKindAsBuilt = std::nullopt;

struct ConstructionRow {
  SignatureSet accepts;
  std::optional<ObjectKind> kind;
  Construction construct;
  ObjectDrawing draw;
};

struct KeywordRow {
  Keyword keyword;
  SignatureSet accepts;
  bool after_selected_segment;  // also accepted when the group selected a segment
  ObjectKind kind;
  Construction construct;
  ObjectDrawing draw;
};

// The row for a group's signature; nullptr when no construction takes it (error 8).
const ConstructionRow* FindConstruction(Signature signature);

// The row of the keyword, if it accepts the signature of its statement's
// outermost group; nullptr when the keyword leaves the object as it was built.
const KeywordRow* FindKeywordStep(Keyword keyword, Signature signature, const StepState& state);

// A construction's result: the object emptied, then these numbers (their
// count follows); the row gives the kind.
inline void SetNumbers(GeoObject& object, std::initializer_list<double> numbers) {
  object = GeoObject{};
  for (const double v : numbers) object.numbers[static_cast<std::size_t>(object.count++)] = v;
}

// The row's construction, then the row's kind on the object, then its drawing.
template <typename Row>
ErrorCode RunRow(const Row& row, StepWork& work) {
  if (const ErrorCode error = row.construct(work); error != ErrorCode::None) return error;
  if (const std::optional<ObjectKind> kind = row.kind) work.object.kind = *kind;
  return row.draw(work);
}

}  // namespace parta::geometry
