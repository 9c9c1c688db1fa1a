// The keyword step: the statement keyword decides the kind under which the
// outermost object is stored and adds its own construction.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "evaluation.h"
#include "parta/cp866.h"
#include "parta/geometry/constructions.h"

namespace parta::geometry {
namespace {

bool In(Signature s, std::initializer_list<Signature> set) {
  return std::find(set.begin(), set.end(), s) != set.end();
}

bool PointForm(Signature s) {
  return In(s, {0x11, 0x222, 0x223, 0x224, 0x232, 0x233, 0x234, 0x242, 0x243, 0x244});
}
bool SegmentForm(Signature s) { return In(s, {0x12, 0x211, 0x252, 0x253, 0x254}); }
bool AngleForm(Signature s) { return In(s, {0x16, 0x213}); }
bool ThreePointForm(Signature s) { return In(s, {0x17, 0x212, 0x215, 0x3111}); }

// All six numbers are set, so no coordinates of the former object remain behind the single value.
void MakeNumber(GeoObject& o, double v) {
  o.kind = ObjectKind::Number;
  o.count = 1;
  o.numbers = {v, 0, 0, 0, 0, 0};
}

// The points arrive by value, so they may come from the very object being overwritten.
void MakeTwoPoints(GeoObject& o, ObjectKind kind, WorldPoint p1, WorldPoint p2) {
  o.kind = kind;
  o.count = 4;
  o.numbers = {p1.x, p1.y, p2.x, p2.y, 0, 0};
}

}  // namespace

// A signature the keyword does not accept breaks out of the switch with no error, leaving the
// object as it was built. When a construction fails, its error returns before the object or the
// drawing is changed.
ErrorCode Interpreter::Evaluation::KeywordStep(Signature s, GeoObject& result) {
  // Copied up front because several cases overwrite result and still need the old points for
  // drawing.
  const WorldPoint p1 = result.point(0), p2 = result.point(1), p3 = result.point(2);
  // A part selection that gave a segment counts as a segment form whatever the signature is.
  const bool segment = SegmentForm(s) || selected_segment_;
  switch (keyword_) {
    case Keyword::Point:
      if (!PointForm(s)) break;
      result.kind = ObjectKind::Point;
      drawing_.PlotPoint(p1);
      break;
    case Keyword::Segment:
    case Keyword::Ray:
    case Keyword::Line:
      // The accepted forms widen from Segment to Ray to Line: 0x13 suits a ray or a line, 0x14
      // only a line.
      if (keyword_ == Keyword::Segment && segment) {
        result.kind = ObjectKind::Segment;
        drawing_.DrawSegment(p1, p2);
      } else if (keyword_ == Keyword::Ray && (segment || s == 0x13)) {
        result.kind = ObjectKind::Ray;
        drawing_.DrawRay(p1, p2);
      } else if (keyword_ == Keyword::Line && (segment || s == 0x13 || s == 0x14)) {
        result.kind = ObjectKind::Line;
        drawing_.DrawLine(p1, p2);
      } else {
        // Leaves the whole switch, so the two end points are not plotted for a refused form.
        break;
      }
      drawing_.PlotPoint(p1);
      drawing_.PlotPoint(p2);
      break;
    case Keyword::Circle:
      // Only the kind changes; this step draws nothing for a circle.
      if (s == 0x15 || s == 0x218) result.kind = ObjectKind::Circle;
      break;
    case Keyword::Angle:
      if (!AngleForm(s) && !ThreePointForm(s)) break;
      result.kind = ObjectKind::Angle;
      // The middle point is the vertex, so both rays start at p2.
      drawing_.DrawRay(p2, p1);
      drawing_.DrawRay(p2, p3);
      drawing_.PlotPoint(p1);
      drawing_.PlotPoint(p2);
      drawing_.PlotPoint(p3);
      break;
    case Keyword::Triangle:
      if (!ThreePointForm(s)) break;
      result.kind = ObjectKind::Triangle;
      // Only the side from p1 to p3 is drawn in this step, and p2 is not plotted.
      drawing_.DrawSegment(p1, p3);
      drawing_.PlotPoint(p1);
      drawing_.PlotPoint(p3);
      break;
    case Keyword::Midpoint: {
      if (!SegmentForm(s)) break;
      // For (0,0) and (4,2) this gives (2,1); the count then falls from four to two, in keeping
      // with the Point kind.
      const WorldPoint m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
      result.kind = ObjectKind::Point;
      result.count = 2;
      result.numbers = {m.x, m.y, 0, 0, 0, 0};
      drawing_.PlotPoint(m);
      break;
    }
    case Keyword::Bisector: {
      if (!AngleForm(s) && !ThreePointForm(s)) break;
      const PointResult d = Bisector(p1, p2, p3);
      if (d.error != ErrorCode::None) return d.error;
      // The bisector starts at the vertex p2, whereas the perpendicular below starts at p1.
      MakeTwoPoints(result, ObjectKind::Segment, p2, d.p);
      drawing_.DrawSegment(p2, d.p);
      drawing_.PlotPoint(d.p);
      drawing_.PlotPoint(p2);
      // The object is already set and drawn here, so an error from the panel ends the statement
      // after the figure has appeared.
      return ShowPoints(d.p);
    }
    case Keyword::Perpendicular: {
      if (!AngleForm(s) && !ThreePointForm(s)) break;
      const PointResult f = Perpendicular(p1, p2, p3);
      if (f.error != ErrorCode::None) return f.error;
      MakeTwoPoints(result, ObjectKind::Segment, p1, f.p);
      drawing_.DrawSegment(p1, f.p);
      drawing_.PlotPoint(f.p);
      drawing_.PlotPoint(p1);
      return ShowPoints(f.p);
    }
    case Keyword::Parallel: {
      // The extra signature 0x214 is accepted here but not by Bisector or Perpendicular.
      if (!AngleForm(s) && !ThreePointForm(s) && s != 0x214) break;
      const PointResult q = Parallel(p1, p2, p3);
      if (q.error != ErrorCode::None) return q.error;
      MakeTwoPoints(result, ObjectKind::Line, p1, q.p);
      drawing_.DrawLine(p1, q.p);
      drawing_.PlotPoint(p1);
      return ShowPoints(q.p);
    }
    case Keyword::Area: {
      if (!In(s, {0x17, 0x212, 0x3111})) break;
      // TwiceArea returns an absolute value, so the order of the points does not matter: (0,0),
      // (4,0), (0,3) give 12 / 2 = 6.
      const double area = TwiceArea(p1, p2, p3) / 2;
      MakeNumber(result, area);
      return ShowValue("Площадь ", area);
    }
    case Keyword::Length:
      if (!In(s, {0x12, 0x211})) break;
      // The length is worked out before MakeNumber replaces the object; (0,0) and (3,4) give 5.
      MakeNumber(result, std::sqrt((p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y)));
      break;
    case Keyword::AngleSize: {
      if (!In(s, {0x16, 0x212, 0x213, 0x3111})) break;
      const double angle = AngleAt(p1, p2, p3);
      // AngleAt returns kNoAngle when p1 or p3 coincides with p2, since an arm without length has
      // no direction.
      if (angle == kNoAngle) return ErrorCode::CannotCompute;
      MakeNumber(result, angle);
      return ShowValue("Угол ", angle);
    }
    case Keyword::Membership: {
      if (!In(s, {0x212, 0x213, 0x214, 0x216, 0x217})) break;
      // Starts from the measure the group's construction left behind; the three signatures below
      // replace it with the doubled area, which is 0 when the points lie on one line.
      double test = test_value_;
      if (s == 0x212 || s == 0x213 || s == 0x214) test = TwiceArea(p1, p2, p3);
      // Angles come from rounded arctangents, so a small remainder counts as 0. The other forms
      // need an exact 0.
      if (s == 0x216 && test < kAngleTolerance) test = 0;
      test_value_ = test;
      const bool belongs = test == 0;
      // The stored object is the number 1 for belonging and 0 for not belonging.
      MakeNumber(result, belongs ? 1 : 0);
      if (belongs) {
        drawing_.ShowPanel(to_cp866("Принадлежит"), " ");
      } else {
        drawing_.ShowPanel(to_cp866("НЕ"), to_cp866("принадлежит"));
      }
      break;
    }
    default:
      break;
  }
  return ErrorCode::None;
}

}  // namespace parta::geometry
