// The construction step: a closed group's arguments, looked up by their
// signature, become one object, drawn at once.
#include "evaluation.h"
#include "parta/geometry/constructions.h"

namespace parta::geometry {
namespace {

// Clears the old object first, so no name or number of it survives; count serves as the write
// index and ends as the number of values stored.
void Set(GeoObject& object, ObjectKind kind, std::initializer_list<double> numbers) {
  object = GeoObject{};
  object.kind = kind;
  for (const double v : numbers) object.numbers[static_cast<std::size_t>(object.count++)] = v;
}

bool IsLineKind(unsigned digit) { return digit >= 2 && digit <= 4; }  // segment, ray, line

// Relies on the layout that the point-and-number case stores: centre in numbers 0 and 1, radius in
// number 2.
Circle CircleOf(const GeoObject& o) { return {o.point(0), o.numbers[2]}; }

}  // namespace

// Tests one-argument and three-argument signatures first, then splits two-argument ones by their
// digits. A failed calculation returns before result is set or anything is drawn, whereas an error
// from ShowPoints comes after both.
ErrorCode Interpreter::Evaluation::ConstructionStep(const Group& group, Signature signature,
                                                    GeoObject& result) {
  // Reset ahead of every return, so a value left by an earlier step cannot carry over, even when
  // this one fails.
  selected_segment_ = false;
  auto arg = [&](int i) -> const GeoObject& {
    return table_.entry(group.arguments[static_cast<std::size_t>(i)]);
  };
  // The name is cleared because the copy is a new object and must not answer to its argument's
  // name.
  auto copy = [&result](const GeoObject& o) {
    result = o;
    result.name.clear();
  };

  if (signature == 0x11) {
    copy(arg(0));
    drawing_.PlotPoint(result.point(0));
    return ErrorCode::None;
  }
  if (signature >= 0x12 && signature <= 0x18) {
    copy(arg(0));
    return ErrorCode::None;
  }
  // The second point is the vertex: both drawn sides end there, and the side between the first and
  // third points is left out.
  if (signature == 0x3111) {
    const WorldPoint p1 = arg(0).point(0), p2 = arg(1).point(0), p3 = arg(2).point(0);
    Set(result, ObjectKind::Triangle, {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y});
    drawing_.DrawSegment(p1, p2);
    drawing_.DrawSegment(p3, p2);
    drawing_.PlotPoint(p1);
    drawing_.PlotPoint(p2);
    drawing_.PlotPoint(p3);
    return ErrorCode::None;
  }
  // Leaves exactly two arguments: 0x215 >> 8 is 2, but 0x3111 >> 8 is 0x31. This has to come
  // before arg(1) is read below.
  if (signature >> 8 != 2) return ErrorCode::InvalidDescription;

  const unsigned first = (signature >> 4) & 0xF, second = signature & 0xF;
  const GeoObject& a = arg(0);
  const GeoObject& b = arg(1);
  if (first == 1) {
    const WorldPoint p = a.point(0);
    switch (second) {
      case 1: {
        const WorldPoint q = b.point(0);
        Set(result, ObjectKind::Segment, {p.x, p.y, q.x, q.y});
        drawing_.DrawSegment(p, q);
        drawing_.PlotPoint(p);
        drawing_.PlotPoint(q);
        return ErrorCode::None;
      }
      case 2:
      case 3:
      case 4: {
        const WorldPoint l1 = b.point(0), l2 = b.point(1);
        Set(result, ObjectKind::Triangle, {p.x, p.y, l1.x, l1.y, l2.x, l2.y});
        return ErrorCode::None;
      }
      // The given point goes in the middle, as the vertex between the touching points. For p (0,
      // 0) and a circle about (5, 0) with radius 3, these are (3.2, -2.4) and (3.2, 2.4). A point
      // inside the circle gives an error.
      case 5: {
        const Circle c = CircleOf(b);
        const TwoPoints t = Tangents(p, c);
        if (t.error != ErrorCode::None) return t.error;
        Set(result, ObjectKind::Triangle, {t.p1.x, t.p1.y, p.x, p.y, t.p2.x, t.p2.y});
        drawing_.DrawCircle(c.centre, c.r);
        drawing_.DrawSegment(t.p2, p);
        drawing_.DrawSegment(p, t.p1);
        drawing_.PlotPoint(p);
        drawing_.PlotPoint(t.p1);
        drawing_.PlotPoint(t.p2);
        return ShowPoints(t.p1, t.p2);
      }
      case 6:
      case 7: {
        const double measure = second == 6
                                   ? AngleMembership(p, b.point(0), b.point(1), b.point(2))
                                   : TriangleMembership(p, b.point(0), b.point(1), b.point(2));
        // The measure is kept twice: here for the run, and in result as an ordinary number that an
        // enclosing group can use.
        test_value_ = measure;
        Set(result, ObjectKind::Number, {measure});
        return ErrorCode::None;
      }
      case 8: {
        const double r = b.numbers[0];
        Set(result, ObjectKind::Circle, {p.x, p.y, r});
        drawing_.DrawCircle(p, r);
        return ErrorCode::None;
      }
      default:
        return ErrorCode::InvalidDescription;
    }
  }
  // Parallel lines give an error. The lines through (0, 0), (2, 2) and (0, 2), (2, 0) have
  // denominator -8 and cross at (1, 1).
  if (IsLineKind(first) && IsLineKind(second)) {
    const PointResult x = LineCrossing(a.point(0), a.point(1), b.point(0), b.point(1));
    if (x.error != ErrorCode::None) return x.error;
    Set(result, ObjectKind::Point, {x.p.x, x.p.y});
    drawing_.PlotPoint(x.p);
    return ShowPoints(x.p);
  }
  // The circle must be the first argument: 0x252 is accepted, 0x225 ends as an invalid
  // description. The segment built here is not drawn, only its two ends, which coincide when the
  // line touches the circle.
  if (first == 5 && (IsLineKind(second) || second == 5)) {
    const TwoPoints x = second == 5 ? CircleCircleCrossing(CircleOf(a), CircleOf(b))
                                    : CircleLineCrossing(CircleOf(a), b.point(0), b.point(1));
    if (x.error != ErrorCode::None) return x.error;
    Set(result, ObjectKind::Segment, {x.p1.x, x.p1.y, x.p2.x, x.p2.y});
    drawing_.PlotPoint(x.p1);
    drawing_.PlotPoint(x.p2);
    return ShowPoints(x.p1, x.p2);
  }
  // The number comes first and the object second; a number with a point (0x281) or with another
  // number (0x288) is refused below.
  if (first == 8 && second >= 2 && second <= 7) return SelectPart(a, b, result);
  return ErrorCode::InvalidDescription;
}

}  // namespace parta::geometry
