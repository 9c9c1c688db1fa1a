// Taking a point or a side of a figure by its number: (k, O).
#include <cmath>

#include "step_constructions.h"

namespace parta::geometry {

ErrorCode SelectedPart(StepWork& work) {
  const GeoObject& number = work.argument(0);
  const GeoObject& object = work.argument(1);
  if (number.count != 1) return ErrorCode::InvalidDescription;
  const double k = std::round(number.numbers[0]);  // halves away from zero
  if (!(k >= 1 && k <= 6)) return ErrorCode::InvalidDescription;
  // Without the points asked for, the result stays a copy of the object.
  const bool two_or_three = object.count == 4 || object.count == 6;
  const bool three = object.count == 6;
  const WorldPoint p1 = object.point(0), p2 = object.point(1), p3 = object.point(2);
  GeoObject& result = work.object;
  result = object;
  result.name.clear();
  auto point = [&result](WorldPoint p) {
    SetNumbers(result, {p.x, p.y});
    result.kind = ObjectKind::Point;
  };
  auto segment = [&result](WorldPoint a, WorldPoint b) {
    SetNumbers(result, {a.x, a.y, b.x, b.y});
    result.kind = ObjectKind::Segment;
  };
  switch (static_cast<int>(k)) {
    case 1:
      if (two_or_three) point(p1);
      break;
    case 2:
      if (two_or_three) point(p2);
      break;
    case 3:
      if (three) point(p3);
      break;
    case 4:
      if (three) segment(p2, p1);
      break;
    case 5:
      if (three) segment(p2, p3);
      break;
    case 6:
      if (three) segment(p1, p3);
      break;
    default:
      break;
  }
  work.state.selected_segment = three && k >= 4;
  return ErrorCode::None;
}

}  // namespace parta::geometry
