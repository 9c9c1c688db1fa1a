/*
 * Checks the range and repeatability of the random calls. Each run gets a seed, a clock or
 * neither, and its numbers are gathered in a shared vector that run_with returns for comparison.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "harness.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

// The program bodies capture nothing, so they hand their numbers out through this global; run_with
// clears it before each run and returns a copy.
std::vector<double> g_values;

// The order matters to the range test: indexes 0 to 49 are whole numbers, 50 to 99 are reals.
void draw() {
  for (int i = 0; i < 50; ++i) g_values.push_back(crt::Random(6));
  for (int i = 0; i < 50; ++i) g_values.push_back(crt::RandomReal());
}

std::vector<double> run_with(std::optional<std::uint32_t> seed, std::optional<std::string> clock,
                             ProgramMain main) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "");
  s.seed = seed;
  s.clock = std::move(clock);
  g_values.clear();
  testing::RunBody(std::move(s), main);
  return g_values;
}

// A fixed seed: from the clock, 50 rolls miss a face about once in 1,500 runs.
TEST(RandomSeed, ValuesStayInRange) {
  const auto v = run_with(7, std::nullopt, [] {
    crt::Randomize();
    draw();
    g_values.push_back(crt::Random(0));
    g_values.push_back(crt::Random(-5));
  });
  std::set<double> dice(v.begin(), v.begin() + 50);
  EXPECT_EQ(dice, (std::set<double>{0, 1, 2, 3, 4, 5}));
  for (std::size_t i = 50; i < 100; ++i) {
    EXPECT_GE(v[i], 0.0);
    EXPECT_LT(v[i], 1.0);
  }
  // Indexes 100 and 101 hold Random(0) and Random(-5): an empty or negative range yields 0.
  EXPECT_EQ(v[100], 0);
  EXPECT_EQ(v[101], 0);
}

TEST(RandomSeed, RunsRepeatWithoutRandomizeOrWithAFixedSeedOrClock) {
  const auto plain = run_with(std::nullopt, std::nullopt, draw);
  EXPECT_EQ(plain, run_with(std::nullopt, std::nullopt, draw));

  auto seeded = [] {
    crt::Randomize();
    draw();
  };
  const auto a = run_with(7, std::nullopt, seeded);
  EXPECT_EQ(a, run_with(7, std::nullopt, seeded));
  EXPECT_NE(a, run_with(8, std::nullopt, seeded));
  EXPECT_NE(a, plain);

  const auto c = run_with(std::nullopt, "2024-05-01 10:00:00", seeded);
  EXPECT_EQ(c, run_with(std::nullopt, "2024-05-01 10:00:00", seeded));
  // One second's difference in the clock is enough for another sequence.
  EXPECT_NE(c, run_with(std::nullopt, "2024-05-01 10:00:01", seeded));
}

}  // namespace
}  // namespace parta
