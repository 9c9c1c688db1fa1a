/*
 * Checks the points of single throws and the scale that FlightState hands from one throw to the
 * next. Most tests make a first throw to fix the scale and then examine a second one with the same
 * state. Rows count downwards, so a higher point has a smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flight.h"

namespace parta::projectile {
namespace {

// The smallest y is the highest point. The list must not be empty, since the result of min_element
// is dereferenced.
int TopRow(const std::vector<ScreenPoint>& pts) {
  return std::min_element(pts.begin(), pts.end(),
                          [](const ScreenPoint& a, const ScreenPoint& b) { return a.y < b.y; })
      ->y;
}

TEST(Trajectory, FirstThrowSpansTheRangeBand) {
  FlightState flight;
  const std::vector<ScreenPoint> pts = TrajectoryPoints({100, 45, 0}, flight);
  ASSERT_EQ(pts.size(), 209u);
  EXPECT_EQ(pts.front(), (ScreenPoint{18, 167}));
  EXPECT_EQ(pts.back(), (ScreenPoint{496, 168}));
  EXPECT_EQ(TopRow(pts), 115);
  EXPECT_DOUBLE_EQ(flight.scale, flight.lmax / 207);
}

// The second throw is shorter but higher: it peaks 79 rows above row 168 instead of 53. That still
// fits, so the scale must stay exactly equal.
TEST(Trajectory, SteeperSecondThrowKeepsTheScale) {
  FlightState flight;
  TrajectoryPoints({100, 45, 0}, flight);
  const double scale = flight.scale;
  const std::vector<ScreenPoint> pts = TrajectoryPoints({100, 60, 0}, flight);
  EXPECT_EQ(flight.scale, scale);
  ASSERT_EQ(pts.size(), 181u);
  EXPECT_EQ(pts.back().x, 432);
  EXPECT_EQ(TopRow(pts), 89);
}

TEST(Trajectory, HigherLaterThrowShrinksTheDrawingToTheHeightBand) {
  FlightState flight;
  TrajectoryPoints({100, 30, 0}, flight);
  const double first_scale = flight.scale;
  const std::vector<ScreenPoint> pts = TrajectoryPoints({100, 85, 50}, flight);
  EXPECT_GT(flight.scale, first_scale);
  // In the old scale the new peak would need more than 123 rows, so the scale grows until hmax
  // takes exactly 123. The row check below allows one more for rounding.
  EXPECT_DOUBLE_EQ(flight.scale, flight.hmax / 123);
  EXPECT_GE(TopRow(pts), 168 - 124);
}

// Unlike a higher throw, a longer one does not change the scale here; its last point lies beyond
// column 639, the last of the 640.
TEST(Trajectory, LongerLaterThrowKeepsTheScaleAndRunsPastTheScreen) {
  FlightState flight;
  TrajectoryPoints({100, 10, 0}, flight);
  const double scale = flight.scale;
  const std::vector<ScreenPoint> pts = TrajectoryPoints({100, 20, 0}, flight);
  EXPECT_EQ(flight.scale, scale);
  EXPECT_GT(pts.back().x, 639);
}

// At equal angles the range grows with the square of the speed, so ten times the speed flies 100
// times as far. In the first throw's fine scale that path is cut off at 401 points.
TEST(Trajectory, StopsAtThePointLimit) {
  FlightState flight;
  TrajectoryPoints({10, 45, 0}, flight);  // a short first range makes a fine scale
  EXPECT_EQ(TrajectoryPoints({100, 45, 0}, flight).size(), 401u);
}

TEST(Trajectory, ThrowFromAHeightStartsAboveTheGround) {
  FlightState flight;
  const std::vector<ScreenPoint> pts = TrajectoryPoints({1, 5, 50}, flight);
  ASSERT_FALSE(pts.empty());
  // The height alone sets the scale: 50 m are 123 pixels, rounded up at the start.
  EXPECT_EQ(pts.front().y, 168 - 124);
  EXPECT_EQ(pts.size(), 8u);  // a 3.19 m range in steps of 0.41 m
}

}  // namespace
}  // namespace parta::projectile
