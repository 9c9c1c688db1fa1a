// The construction of a closed group, by its signature. Adding a construction
// is one row here and its function in step_constructions.h.
#include <array>

#include "step_constructions.h"
#include "step_drawings.h"

namespace parta::geometry {
namespace {

using namespace signatures;

// clang-format off
constexpr std::array kConstructions = {
    //              accepts                                           kind                    construct                  draw
    ConstructionRow{{kPoint},                                         kKindAsBuilt,           CopyOfArgument,            PlotFirstPoint},
    ConstructionRow{{kSegment, kRay, kLine, kCircle, kAngle, kTriangle, kNumber},
                                                                      kKindAsBuilt,           CopyOfArgument,            NothingDrawn},
    ConstructionRow{{kTwoPoints},                                     ObjectKind::Segment,    SegmentOfTwoPoints,        DrawSegmentFigure},
    ConstructionRow{{kPointSegment, kPointRay, kPointLine},           ObjectKind::Triangle,   PointAndLinePoints,        NothingDrawn},
    ConstructionRow{{kPointCircle},                                   ObjectKind::Triangle,   TangentPoints,             DrawTangents},
    ConstructionRow{{kPointAngle},                                    ObjectKind::Number,     AngleMembershipMeasure,    NothingDrawn},
    ConstructionRow{{kPointTriangle},                                 ObjectKind::Number,     TriangleMembershipMeasure, NothingDrawn},
    ConstructionRow{{kPointNumber},                                   ObjectKind::Circle,     CircleOfCentreAndRadius,   DrawCircleFigure},
    ConstructionRow{kTwoLines,                                        ObjectKind::Point,      CrossingOfLines,           PlotAndShowPoint},
    ConstructionRow{kCircleLine,                                      ObjectKind::Segment,    CrossingsOfCircleAndLine,  PlotAndShowTwoPoints},
    ConstructionRow{{kTwoCircles},                                    ObjectKind::Segment,    CrossingsOfCircles,        PlotAndShowTwoPoints},
    ConstructionRow{kPartOf,                                          kKindAsBuilt,           SelectedPart,              NothingDrawn},
    ConstructionRow{{kThreePoints},                                   ObjectKind::Triangle,   ThreePoints,               DrawTwoSides},
};
// clang-format on

}  // namespace

// Returns a pointer into the constant table, which lasts as long as the program, so the caller
// neither frees it nor has to copy the row. A null result means that no construction takes these
// arguments, and must be tested for before the row is used.
const ConstructionRow* FindConstruction(Signature signature) {
  // The first matching row wins. No signature stands in two rows at present, so their order does
  // not matter; a new row that repeats a signature from a row above it would never be reached for
  // that signature.
  for (const ConstructionRow& row : kConstructions) {
    // A line and a ray, 0x243, match the ninth row through kTwoLines. Contains looks only at the
    // filled entries, so the code 0 of an empty group does not match the unused ones.
    if (row.accepts.Contains(signature)) return &row;
  }
  // Argument order counts: 0x252 has a row, but 0x225, a segment followed by a circle, ends here.
  return nullptr;
}

}  // namespace parta::geometry
