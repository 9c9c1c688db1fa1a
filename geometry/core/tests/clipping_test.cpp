// Segments, rays and whole lines cut to the drawing window, as screen lines.
#include "parta/geometry/clipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "parta/geometry/window.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::geometry {
namespace {

enum class Shape { Segment, Ray, Line };

// An empty drawn means that nothing of the shape may reach the screen.
struct ClipCase {
  const char* name;
  Shape shape;
  WorldPoint p1;
  WorldPoint p2;
  std::optional<ScreenLine> drawn;
};
PARTA_PRINTS_FIELDS(ClipCase)

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// Sends both points through the function for the shape. The order of the resulting ends is part of
// what is tested.
TEST_P(Clipping, ScreenLine) {
  const ClipCase& c = GetParam();
  std::optional<ScreenLine> line;
  switch (c.shape) {
    case Shape::Segment:
      line = SegmentOnScreen(c.p1, c.p2);
      break;
    case Shape::Ray:
      line = RayOnScreen(c.p1, c.p2);
      break;
    case Shape::Line:
      line = WholeLineOnScreen(c.p1, c.p2);
      break;
  }
  // Stops the case on a mismatch, so below a line implies that c.drawn has a value too and can be
  // dereferenced.
  ASSERT_EQ(line.has_value(), c.drawn.has_value());
  if (line) {
    EXPECT_EQ(line->p1, c.drawn->p1);
    EXPECT_EQ(line->p2, c.drawn->p2);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::optional<ScreenLine> kNothing;

ScreenLine Drawn(int x1, int y1, int x2, int y2) { return {{x1, y1}, {x2, y2}}; }

// Expected y values are scaled and rounded: 100 becomes 41 and the lower border 434 becomes 177.
// FirstEndOutside expects the inner end first although it was given second. TouchesACorner meets
// the window only in the point (1, 2), which is not enough for a line. HugeEnds is still cut,
// while HugeSlope expects nothing although its diagonal crosses the window mathematically.
INSTANTIATE_TEST_SUITE_P(
    Segments, Clipping,
    ::testing::Values(
        ClipCase{"AcrossTheWindow", Shape::Segment, {-100, 100}, {600, 100}, Drawn(1, 41, 474, 41)},
        ClipCase{"Inside", Shape::Segment, {10, 10}, {100, 100}, Drawn(10, 4, 100, 41)},
        ClipCase{"WhollyOutside", Shape::Segment, {500, 10}, {600, 20}, kNothing},
        ClipCase{"OneEndOutside", Shape::Segment, {100, 100}, {100, 600}, Drawn(100, 41, 100, 177)},
        ClipCase{"FirstEndOutside", Shape::Segment, {1, -50}, {1, 50}, Drawn(1, 20, 1, 1)},
        ClipCase{"LeftOfWindow", Shape::Segment, {0, -50}, {0, 50}, kNothing},
        ClipCase{"BelowWindow", Shape::Segment, {10, 435}, {20, 435}, kNothing},
        ClipCase{"DiagonalChord", Shape::Segment, {-10, -10}, {1000, 1000}, Drawn(2, 1, 434, 177)},
        ClipCase{"BothBeforeChord", Shape::Segment, {-10, -10}, {0, 0}, kNothing},
        ClipCase{"BothAfterChord", Shape::Segment, {500, 500}, {600, 600}, kNothing},
        ClipCase{"CornerToCorner", Shape::Segment, {1, 2}, {474, 434}, Drawn(1, 1, 474, 177)},
        ClipCase{"TouchesACorner", Shape::Segment, {0, 3}, {5, -2}, kNothing},
        ClipCase{"EndsCoincide", Shape::Segment, {10, 10}, {10, 10}, kNothing},
        ClipCase{"HugeEnds", Shape::Segment, {-1e300, 100}, {1e300, 100}, Drawn(1, 41, 474, 41)},
        ClipCase{"HugeSlope", Shape::Segment, {-1e300, -1e300}, {1e300, 1e300}, kNothing},
        ClipCase{"NearlyVerticalFromAfar", Shape::Segment, {2, 0}, {5e-312, -4.6e144}, kNothing},
        ClipCase{"InfiniteEnd", Shape::Segment, {10, 10}, {kInf, 10}, kNothing},
        ClipCase{"NaNEnd", Shape::Segment, {10, 10}, {kNaN, kNaN}, kNothing}),
    parta::testing::CaseName{});

// SteepDown falls 10 for each 1 across, so it reaches y 434 at x 133.4, drawn at 133.
// FromOutsideTowards runs to the left, yet its ends are expected with the smaller x first. In the
// three Away cases the whole line would cross the window, but the ray points the other way.
INSTANTIATE_TEST_SUITE_P(
    Rays, Clipping,
    ::testing::Values(
        ClipCase{"UpToTop", Shape::Ray, {100, 100}, {100, 50}, Drawn(100, 41, 100, 1)},
        ClipCase{"RightToBorder", Shape::Ray, {100, 100}, {150, 100}, Drawn(100, 41, 474, 41)},
        ClipCase{"SteepDown", Shape::Ray, {100, 100}, {110, 200}, Drawn(100, 41, 133, 177)},
        ClipCase{"FlatLeftOutOfTop", Shape::Ray, {100, 100}, {0, 0}, Drawn(100, 41, 2, 1)},
        ClipCase{"FromOutsideTowards", Shape::Ray, {600, 100}, {500, 100}, Drawn(1, 41, 474, 41)},
        ClipCase{"AwayDown", Shape::Ray, {100, 500}, {100, 600}, kNothing},
        ClipCase{"AwayRight", Shape::Ray, {600, 100}, {700, 100}, kNothing},
        ClipCase{"AwayLeft", Shape::Ray, {-5, 100}, {-6, 100}, kNothing},
        ClipCase{"PassingBelow", Shape::Ray, {100, 500}, {200, 510}, kNothing},
        ClipCase{"Point", Shape::Ray, {100, 100}, {100, 100}, kNothing},
        ClipCase{"HugeOrigin", Shape::Ray, {100, -1e300}, {100, 0}, Drawn(100, 177, 100, 1)},
        ClipCase{"NaNOrigin", Shape::Ray, {kNaN, 100}, {100, 0}, kNothing}),
    parta::testing::CaseName{});

// The two points only fix the line, so OutsidePoints spans the full width although both lie left
// of the window. Two equal points give no direction and so no line.
INSTANTIATE_TEST_SUITE_P(
    WholeLines, Clipping,
    ::testing::Values(
        ClipCase{"Horizontal", Shape::Line, {100, 100}, {200, 100}, Drawn(1, 41, 474, 41)},
        ClipCase{"Vertical", Shape::Line, {100, 0}, {100, 10}, Drawn(100, 1, 100, 177)},
        ClipCase{"Diagonal", Shape::Line, {0, 0}, {1, 1}, Drawn(2, 1, 434, 177)},
        ClipCase{"OutsidePoints", Shape::Line, {-50, 100}, {-40, 100}, Drawn(1, 41, 474, 41)},
        ClipCase{"MissesWindow", Shape::Line, {0, 500}, {10, 500}, kNothing},
        ClipCase{"Point", Shape::Line, {5, 5}, {5, 5}, kNothing},
        ClipCase{"InfinitePoint", Shape::Line, {5, 5}, {kInf, 5}, kNothing}),
    parta::testing::CaseName{});

// The ends go in with the larger x first and must come out swapped.
TEST(WindowChord, OrderedBySmallerX) {
  const auto chord = WindowChord({474, 2}, {1, 434});
  ASSERT_TRUE(chord);
  EXPECT_EQ(chord->p1, (WorldPoint{1, 434}));
  EXPECT_EQ(chord->p2, (WorldPoint{474, 2}));
}

}  // namespace
}  // namespace parta::geometry

namespace parta::geometry {
namespace {

// A positive margin shrinks the window and a negative one widens it. Cut ends get a slightly wider
// window to allow for rounding, and samples a slightly smaller one, so that points right at the
// border are not judged.
bool Inside(WorldPoint p, double margin) {
  return p.x >= XMIN + margin && p.x <= XMAX - margin && p.y >= YMIN + margin &&
         p.y <= YMAX - margin;
}

// Against sampling: every point of the segment well inside the window lies on
// the cut part, and the part lies on the segment and inside the window.
TEST(ClipSegmentAgainstSampling, RandomSegments) {
  // The fixed seed repeats the same segments on every run of a build, so the n in a failure
  // message is enough to find the segment again.
  std::mt19937 random(7);
  // The range reaches past the window on all four sides, so ends can fall inside it or beyond any
  // border.
  std::uniform_real_distribution<double> coordinate(-300, 800);
  for (int n = 0; n < 3000; ++n) {
    WorldPoint p1{coordinate(random), coordinate(random)};
    WorldPoint p2{coordinate(random), coordinate(random)};
    // Random ends would hardly ever give an exactly vertical or horizontal segment, so 300 of each
    // are forced among the 3000.
    if (n % 10 == 0) p2.x = p1.x;  // vertical
    if (n % 10 == 1) p2.y = p1.y;  // horizontal
    const auto part = ClipSegment(p1, p2);
    const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // Where a point of the part lies along the segment, 0 at p1 and 1 at p2.
    auto at = [&](WorldPoint p) {
      // Projects p on the segment: for (0, 0) to (10, 0) the point (5, 0) gives 50 / 100 = 0.5.
      return ((p.x - p1.x) * (p2.x - p1.x) + (p.y - p1.y) * (p2.y - p1.y)) / (length * length);
    };
    // An empty range, low above high, which stays so when nothing was cut out.
    double low = 2, high = -1;
    if (part) {
      for (const WorldPoint e : {part->p1, part->p2}) {
        EXPECT_TRUE(Inside(e, -1e-9)) << n;
        // Divided by the length, the cross product is the distance of the end from the line
        // through p1 and p2, so the tolerance is in world units.
        const double cross = (e.x - p1.x) * (p2.y - p1.y) - (e.y - p1.y) * (p2.x - p1.x);
        EXPECT_NEAR(cross / length, 0, 1e-6) << n;
      }
      // The cut part may run against the direction of the segment, so its ends are put in order
      // here.
      low = std::min(at(part->p1), at(part->p2));
      high = std::max(at(part->p1), at(part->p2));
      EXPECT_GE(low, -1e-9) << n;
      EXPECT_LE(high, 1 + 1e-9) << n;
    }
    // The checks above catch a part that is too long or off the segment; these 201 samples, both
    // ends included, catch one that is too short. If there is no part, a single sample well inside
    // the window fails the test.
    for (int k = 0; k <= 200; ++k) {
      const double t = k / 200.0;
      const WorldPoint s{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y)};
      if (Inside(s, 1e-6)) {
        EXPECT_TRUE(part && t >= low - 1e-9 && t <= high + 1e-9) << n << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace parta::geometry
