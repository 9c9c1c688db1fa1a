// Taking a point or a side of a figure by its number: (k, O).
#include <cmath>

#include "evaluation.h"

namespace parta::geometry {
namespace {

void MakePoint(GeoObject& result, WorldPoint p) {
  result.kind = ObjectKind::Point;
  result.count = 2;
  result.numbers = {p.x, p.y, 0, 0, 0, 0};
}

void MakeSegment(GeoObject& result, WorldPoint p1, WorldPoint p2) {
  result.kind = ObjectKind::Segment;
  result.count = 4;
  result.numbers = {p1.x, p1.y, p2.x, p2.y, 0, 0};
}

}  // namespace

ErrorCode Interpreter::Evaluation::SelectPart(const GeoObject& number, const GeoObject& object,
                                              GeoObject& result) {
  if (number.count != 1) return ErrorCode::InvalidDescription;
  const double k = std::round(number.numbers[0]);  // halves away from zero
  if (!(k >= 1 && k <= 6)) return ErrorCode::InvalidDescription;
  result = object;
  result.name.clear();
  // Without the points asked for, the result stays a copy of the object.
  const bool two_or_three = object.count == 4 || object.count == 6;
  const bool three = object.count == 6;
  const WorldPoint p1 = object.point(0), p2 = object.point(1), p3 = object.point(2);
  switch (static_cast<int>(k)) {
    case 1:
      if (two_or_three) MakePoint(result, p1);
      break;
    case 2:
      if (two_or_three) MakePoint(result, p2);
      break;
    case 3:
      if (three) MakePoint(result, p3);
      break;
    case 4:
      if (three) MakeSegment(result, p2, p1);
      break;
    case 5:
      if (three) MakeSegment(result, p2, p3);
      break;
    case 6:
      if (three) MakeSegment(result, p1, p3);
      break;
    default:
      break;
  }
  selected_segment_ = three && k >= 4;
  return ErrorCode::None;
}

}  // namespace parta::geometry
