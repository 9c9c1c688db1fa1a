// The geometric constructions with worked examples, and their zero tests.
#include "parta/geometry/constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace parta::geometry {
namespace {

// Feeds small hand-computed figures to the measures, lines and crossings, and compares the results
// with coordinates worked out on paper. A construction returns its point or pair of points
// together with an error code, so a test reads the code as well as the coordinates, and degenerate
// figures must end in CannotConstruct. Where two points come back, their order is part of what is
// checked. Results that pass through a division or a root are compared to within the 1e-9 set
// here.
constexpr double kEps = 1e-9;

// The do-while makes the two checks one statement. The argument is evaluated twice, so a call
// passed here runs twice and must have no side effects.
#define EXPECT_POINT(actual, ex, ey)     \
  do {                                   \
    EXPECT_NEAR((actual).x, (ex), kEps); \
    EXPECT_NEAR((actual).y, (ey), kEps); \
  } while (0)

TEST(Measures, TwiceArea) {
  // The cross product of the arms from the first corner is 4 * 3 - 0 * 0 = 12. Swapping two
  // corners flips its sign, hence the absolute value, and collinear corners give exactly 0.
  EXPECT_EQ(TwiceArea({0, 0}, {4, 0}, {0, 3}), 12);
  EXPECT_EQ(TwiceArea({0, 0}, {0, 3}, {4, 0}), 12);  // never negative
  EXPECT_EQ(TwiceArea({0, 0}, {1, 1}, {5, 5}), 0);
}

TEST(Measures, AngleAt) {
  // The vertex is the middle argument and the result is in degrees. An arm's length has no
  // influence, as (1, 0) against (5, 0) still gives 0.
  EXPECT_NEAR(AngleAt({1, 0}, {0, 0}, {0, 1}), 90, kEps);
  EXPECT_NEAR(AngleAt({1, 0}, {0, 0}, {-1, 0}), 180, kEps);
  EXPECT_NEAR(AngleAt({1, 0}, {0, 0}, {1, 1}), 45, kEps);
  EXPECT_NEAR(AngleAt({1, 0}, {0, 0}, {-1, 1}), 135, kEps);
  EXPECT_NEAR(AngleAt({1, 0}, {0, 0}, {5, 0}), 0, kEps);
  // An arm of zero length has no direction, whichever of the two it is, so the marker value comes
  // back instead of an angle.
  EXPECT_EQ(AngleAt({0, 0}, {0, 0}, {1, 1}), kNoAngle);
  EXPECT_EQ(AngleAt({1, 1}, {0, 0}, {0, 0}), kNoAngle);
  // A vanishing d * d with a d that does not vanish is a right angle.
  EXPECT_NEAR(AngleAt({1e-200, 1}, {0, 0}, {1, 0}), 90, kEps);
}

TEST(Measures, Membership) {
  EXPECT_EQ(TriangleMembership({1, 1}, {0, 0}, {4, 0}, {0, 4}), 0);
  EXPECT_EQ(TriangleMembership({2, 0}, {0, 0}, {4, 0}, {0, 4}), 0);  // on a side
  // The sum of the doubled areas that the point makes with the three sides, less the doubled area
  // of the triangle: 20 + 24 + 20 - 16 = 48. A point inside or on a side gives 0.
  EXPECT_EQ(TriangleMembership({5, 5}, {0, 0}, {4, 0}, {0, 4}), 48);
  EXPECT_LT(std::fabs(AngleMembership({3, 1}, {9, 0}, {0, 0}, {0, 9})), kAngleTolerance);
  EXPECT_LT(std::fabs(AngleMembership({5, 0}, {9, 0}, {0, 0}, {0, 9})), kAngleTolerance);
  // The angles from the point to both arms, less the angle itself: about 161.6 + 71.6 - 90 =
  // 143.1. Between the arms the two parts add up to the whole and leave nearly 0.
  EXPECT_GT(AngleMembership({-3, 1}, {9, 0}, {0, 0}, {0, 9}), 1);
  EXPECT_GT(AngleMembership({0, 0}, {9, 0}, {0, 0}, {0, 9}), 300);  // the vertex: 200 + 200 - 90
}

TEST(Lines, Bisector) {
  const PointResult d = Bisector({4, 0}, {0, 0}, {0, 4});
  EXPECT_EQ(d.error, ErrorCode::None);
  EXPECT_POINT(d.p, 2, 2);
  // Divides P1 P3 in the ratio of the legs: 3 : 6.
  EXPECT_POINT(Bisector({3, 0}, {0, 0}, {0, 6}).p, 2, 2);
  // Both legs are zero here, so there is no ratio in which to divide the opposite side.
  EXPECT_EQ(Bisector({1, 1}, {1, 1}, {1, 1}).error, ErrorCode::CannotConstruct);
}

TEST(Lines, Perpendicular) {
  EXPECT_POINT(Perpendicular({0, 5}, {-3, 0}, {3, 0}).p, 0, 0);
  // The foot lies at the fraction (1 * 4 + 3 * 2) / (4 * 4 + 2 * 2) = 0.5 of the way from (0, 0)
  // to (4, 2).
  EXPECT_POINT(Perpendicular({1, 3}, {0, 0}, {4, 2}).p, 2, 1);
  EXPECT_POINT(Perpendicular({7, 7}, {2, 0}, {2, 9}).p, 2, 7);
  EXPECT_EQ(Perpendicular({1, 3}, {4, 2}, {4, 2}).error, ErrorCode::CannotConstruct);
}

TEST(Lines, Parallel) {
  // The second point of the parallel lies 20 units along x and follows the slope: 0 + 20, 5 + 20 *
  // 1. A vertical line has no slope, so there the 20 units go along y.
  EXPECT_POINT(Parallel({0, 5}, {0, 0}, {10, 10}).p, 20, 25);
  const PointResult vertical = Parallel({0, 5}, {3, 0}, {3, 9});
  EXPECT_EQ(vertical.error, ErrorCode::None);
  EXPECT_POINT(vertical.p, 0, 25);
  EXPECT_POINT(Parallel({1, 1}, {0, 4}, {8, 4}).p, 21, 1);
  EXPECT_EQ(Parallel({0, 5}, {3, 3}, {3, 3}).error, ErrorCode::CannotConstruct);
}

TEST(Crossings, Lines) {
  const PointResult x = LineCrossing({0, 0}, {2, 2}, {0, 2}, {2, 0});
  EXPECT_EQ(x.error, ErrorCode::None);
  EXPECT_POINT(x.p, 1, 1);
  // The line y = x / 8000 reaches height 5 at x = 40000. A shallow crossing far outside the window
  // is still a valid result.
  EXPECT_POINT(LineCrossing({0, 5}, {1, 5}, {0, 0}, {8000, 1}).p, 40000, 5);
  EXPECT_EQ(LineCrossing({0, 0}, {2, 2}, {1, 0}, {3, 2}).error, ErrorCode::CannotConstruct);
  EXPECT_EQ(LineCrossing({0, 0}, {0, 0}, {1, 0}, {3, 2}).error, ErrorCode::CannotConstruct);
}

TEST(Crossings, CircleAndLine) {
  const TwoPoints x = CircleLineCrossing({{0, 0}, 5}, {-10, 3}, {10, 3});
  EXPECT_EQ(x.error, ErrorCode::None);
  // The chord at height 3 has half length sqrt(25 - 9) = 4, and the end nearer the line's second
  // point comes first.
  EXPECT_POINT(x.p1, 4, 3);
  EXPECT_POINT(x.p2, -4, 3);
  const TwoPoints touching = CircleLineCrossing({{0, 0}, 5}, {-10, 5}, {10, 5});
  EXPECT_EQ(touching.error, ErrorCode::None);
  // A line at distance 5 from the centre touches the circle. The one common point fills both
  // results, so callers need no separate case.
  EXPECT_POINT(touching.p1, 0, 5);
  EXPECT_POINT(touching.p2, 0, 5);
  EXPECT_EQ(CircleLineCrossing({{0, 0}, 5}, {-10, 6}, {10, 6}).error, ErrorCode::CannotConstruct);
  EXPECT_EQ(CircleLineCrossing({{0, 0}, 5}, {1, 1}, {1, 1}).error, ErrorCode::CannotConstruct);
}

TEST(Crossings, Circles) {
  const TwoPoints x = CircleCircleCrossing({{0, 0}, 5}, {{6, 0}, 5});
  EXPECT_EQ(x.error, ErrorCode::None);
  // The chord stands halfway between the centres, at x = 3, with half length sqrt(25 - 9) = 4.
  EXPECT_POINT(x.p1, 3, -4);
  EXPECT_POINT(x.p2, 3, 4);
  const TwoPoints touching = CircleCircleCrossing({{0, 0}, 5}, {{10, 0}, 5});
  EXPECT_EQ(touching.error, ErrorCode::None);
  EXPECT_POINT(touching.p1, 5, 0);
  EXPECT_POINT(touching.p2, 5, 0);
  // Three ways to have no crossing: a shared centre, centres 20 apart with radii summing to 10,
  // and a circle of radius 2 lying within one of radius 9.
  EXPECT_EQ(CircleCircleCrossing({{0, 0}, 5}, {{0, 0}, 3}).error, ErrorCode::CannotConstruct);
  EXPECT_EQ(CircleCircleCrossing({{0, 0}, 5}, {{20, 0}, 5}).error, ErrorCode::CannotConstruct);
  EXPECT_EQ(CircleCircleCrossing({{0, 0}, 9}, {{1, 0}, 2}).error, ErrorCode::CannotConstruct);
}

TEST(Crossings, Tangents) {
  const TwoPoints t = Tangents({10, 0}, {{0, 0}, 6});
  EXPECT_EQ(t.error, ErrorCode::None);
  // The points of contact lie at x = 6 * 6 / 10 = 3.6 and y = 6 * 8 / 10 = 4.8, where 8 is the
  // tangent's length sqrt(100 - 36).
  EXPECT_POINT(t.p1, 3.6, 4.8);
  EXPECT_POINT(t.p2, 3.6, -4.8);
  const TwoPoints on_circle = Tangents({6, 0}, {{0, 0}, 6});
  EXPECT_EQ(on_circle.error, ErrorCode::None);
  EXPECT_POINT(on_circle.p1, 6, 0);
  EXPECT_POINT(on_circle.p2, 6, 0);
  EXPECT_EQ(Tangents({1, 1}, {{0, 0}, 6}).error, ErrorCode::CannotConstruct);
  // The distance equals the radius here too, but both are zero, so no direction from the centre
  // exists.
  EXPECT_EQ(Tangents({0, 0}, {{0, 0}, 0}).error, ErrorCode::CannotConstruct);
}

TEST(Crossings, NonFiniteInputsGiveNoTrap) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Infinity and NaN must travel through the arithmetic into the result. The checks read the
  // coordinates, not the error code.
  EXPECT_FALSE(std::isfinite(LineCrossing({0, 0}, {inf, 1}, {0, 2}, {2, 0}).p.x));
  EXPECT_FALSE(std::isfinite(CircleLineCrossing({{nan, 0}, 5}, {0, 0}, {1, 1}).p1.x));
  EXPECT_FALSE(std::isfinite(AngleAt({inf, 0}, {0, 0}, {0, 1})));
}

}  // namespace
}  // namespace parta::geometry
