#include "parta/present_timing.h"

#include <gtest/gtest.h>

namespace parta::timing {
namespace {

using std::chrono::milliseconds;

TEST(Blink, PhasesAndEdges) {
  EXPECT_TRUE(blink_on(milliseconds(0)));
  EXPECT_TRUE(blink_on(milliseconds(266)));
  EXPECT_FALSE(blink_on(milliseconds(267)));
  EXPECT_TRUE(blink_on(milliseconds(534)));
  EXPECT_EQ(next_blink_edge(milliseconds(0)), milliseconds(267));
  EXPECT_EQ(next_blink_edge(milliseconds(267)), milliseconds(534));  // strictly later
}

// Total time the pacer asks for when work of total cost arrives in small steps.
Clock::duration paced_time(double factor, long total, long step) {
  Pacer pacer(factor);
  const Clock::time_point t0{};
  Clock::time_point now = t0;
  for (long done = 0; done < total; done += step)
    if (const auto due = pacer.add(step, now)) now = std::max(now, *due);
  return now - t0;
}

TEST(Pacer, RunsAtThePeriodRateScaledByTheFactor) {
  const auto one = paced_time(1, 1'000'000, 100);
  EXPECT_NEAR(std::chrono::duration<double>(one).count(), 1.0, 0.02);
  const auto two = paced_time(2, 1'000'000, 100);
  EXPECT_NEAR(std::chrono::duration<double>(two).count(), 2.0, 0.04);
  EXPECT_EQ(paced_time(0, 1'000'000, 100), Clock::duration::zero());
}

TEST(Pacer, DoesNotRaceToCatchUpAfterAPause) {
  Pacer pacer(1);
  const Clock::time_point t0{};
  pacer.restart(t0);
  // The first slice's work is done a whole second late (the program waited
  // for a key without telling): the due time is past, and the next slice is
  // measured from now, not from the stale start.
  const auto late = t0 + std::chrono::seconds(1);
  const auto due1 = pacer.add(20'000, late);
  ASSERT_TRUE(due1);
  EXPECT_LT(*due1, late);
  const auto due2 = pacer.add(20'000, late);
  ASSERT_TRUE(due2);
  EXPECT_GT(*due2, late);
}

}  // namespace
}  // namespace parta::timing
