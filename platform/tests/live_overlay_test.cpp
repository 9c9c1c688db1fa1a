#include "parta/live_overlay.h"

#include <gtest/gtest.h>

namespace parta {
namespace {

using std::chrono::milliseconds;
using Clock = OverlayTimer::Clock;

TEST(Overlay, ANoticeShowsForAMomentAndTheNewestWins) {
  OverlayTimer o;
  const Clock::time_point t0{};
  EXPECT_TRUE(o.at(t0).empty());
  EXPECT_EQ(o.next_change(t0), Clock::time_point::max());
  o.notice("Рус", t0);
  EXPECT_EQ(o.at(t0 + kNoticeTime - milliseconds(1)).notice, "Рус");
  // A second toggle within the moment shows the new state for a full moment.
  o.notice("Lat", t0 + milliseconds(1000));
  EXPECT_EQ(o.at(t0 + kNoticeTime).notice, "Lat");
  EXPECT_EQ(o.next_change(t0 + kNoticeTime), t0 + milliseconds(1000) + kNoticeTime);
  EXPECT_TRUE(o.at(t0 + milliseconds(1000) + kNoticeTime).empty());
}

// An alarm sweeps the tone through many pitches: one flash as it starts, and
// another for the next bell after silence.
TEST(Overlay, EachBellFlashesOnce) {
  OverlayTimer o;
  const Clock::time_point t0{};
  o.sound(120, t0);
  EXPECT_TRUE(o.at(t0).flash);
  o.sound(219, t0 + kFlashTime);
  EXPECT_FALSE(o.at(t0 + kFlashTime).flash);
  o.sound(0, t0 + 2 * kFlashTime);
  EXPECT_FALSE(o.at(t0 + 2 * kFlashTime).flash);
  o.sound(800, t0 + 3 * kFlashTime);
  EXPECT_TRUE(o.at(t0 + 3 * kFlashTime).flash);
}

TEST(Overlay, AFlashEndsBeforeTheNoticeItCameWith) {
  OverlayTimer o;
  const Clock::time_point t0{};
  o.notice("Lat", t0);
  o.sound(440, t0);
  EXPECT_TRUE(o.at(t0).flash);
  EXPECT_EQ(o.next_change(t0), t0 + kFlashTime);
  const Overlay later = o.at(t0 + kFlashTime);
  EXPECT_FALSE(later.flash);
  EXPECT_EQ(later.notice, "Lat");
}

Picture Black() {
  Picture p;
  p.width = 640;
  p.height = 400;
  p.rgb.assign(640 * 400, 0);
  return p;
}

std::uint32_t At(const Picture& p, int x, int y) {
  return p.rgb[static_cast<std::size_t>(y * p.width + x)];
}

TEST(Overlay, TheNoticeIsInTheTopRightCornerAndTheFlashOnTheEdge) {
  Picture p = Black();
  draw_overlay(p, {"Рус", false});
  // Blue cells of " Рус " in the top row, ending one cell short of the edge.
  const int right = 640 - 8 - 1, left = 640 - 8 * 6;
  EXPECT_NE(At(p, right, 0), 0u);
  EXPECT_NE(At(p, left, 15), 0u);
  EXPECT_EQ(At(p, left - 1, 0), 0u);
  EXPECT_EQ(At(p, right + 1, 0), 0u);
  EXPECT_EQ(At(p, right, 16), 0u);
  EXPECT_EQ(At(p, 320, 200), 0u);

  // A notice longer than the row loses its end, and the last cell stays free.
  Picture wide = Black();
  draw_overlay(wide, {std::string(100, 'x'), false});
  EXPECT_NE(At(wide, 8, 0), 0u);
  EXPECT_EQ(At(wide, 639, 0), 0u);

  Picture q = Black();
  draw_overlay(q, {"", true});
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 399}, {320, 2}, {637, 200}})
    EXPECT_NE(At(q, x, y), 0u) << x << ", " << y;
  EXPECT_EQ(At(q, 320, 200), 0u);
  EXPECT_EQ(At(q, 6, 6), 0u);
}

}  // namespace
}  // namespace parta
