/*
 * Checks the run's clock from inside small programs, once with a fixed start and once with the
 * host's, and the date parser by direct calls. The program bodies append readings to a shared
 * vector, which the tests compare after the run, so a test must empty it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "clock/clock.h"
#include "harness.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

std::vector<int> g_seen;

void record_now() {
  const crt::Date d = crt::GetDate();
  const crt::Time t = crt::GetTime();
  g_seen.insert(g_seen.end(),
                {d.year, d.month, d.day, d.day_of_week, t.hour, t.minute, t.second, t.hundredths});
}

TEST(ClockFixed, StartsAtTheGivenTimeAndMovesOnlyWithDelay) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "");
  s.clock = "2024-02-28 23:59:59";
  g_seen.clear();
  testing::RunBody(std::move(s), [] {
    record_now();
    crt::Write("work");
    record_now();  // no Delay: the same instant
    // 86400 s is one whole day and 1.23 s more passes midnight: 28 February 23:59:59 becomes 1
    // March 00:00:00 and 23 hundredths, as 2024 has a 29 February.
    crt::Delay(86400 * 1000 + 1230);
    record_now();  // across midnight into the leap day, then one day on
  });
  EXPECT_EQ(g_seen, (std::vector<int>{2024, 2, 28, 3, 23, 59, 59, 0,  //
                                      2024, 2, 28, 3, 23, 59, 59, 0,  //
                                      2024, 3, 1,  5, 0,  0,  0,  23}));
}

TEST(ClockFixed, ParsesOnlyValidDateTimes) {
  EXPECT_EQ(parse_clock("1970-01-02 00:00:01"), 86401);
  // -1 is a valid time here, so it cannot also stand for a failed parse.
  EXPECT_EQ(parse_clock("1969-12-31 23:59:59"), -1);
  for (const char* bad : {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
                          "2024-01-01 00:60:00", "2024-1-01 00:00:00", "2024-01-01T00:00:00",
                          "2024-01-01 00:00:00 ", "", "abcd-ef-gh ij:kl:mn"})
    EXPECT_FALSE(parse_clock(bad)) << bad;
}

TEST(ClockFixed, WithoutAFixedStartTheHostClockIsUsed) {
  TempDir dir;
  g_seen.clear();
  testing::RunBody(dir.path(), "", [] { record_now(); });
  ASSERT_EQ(g_seen.size(), 8u);
  EXPECT_GE(g_seen[0], 2024);
  EXPECT_GE(g_seen[3], 0);
  EXPECT_LE(g_seen[3], 6);
}

}  // namespace
}  // namespace parta
