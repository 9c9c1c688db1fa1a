// How much the automatic solution draws and how long it takes, for every disk
// count: graphics calls, keyboard polls, the time a period PC took for it (the
// pace model's cost, what the window at pace 1 shows) and the headless time. Each figure is a
// solution run less a run that starts and ends the same way without solving, so it includes the
// fresh stack the solution begins with.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "hanoi.h"
#include "parta/session.h"

namespace {

namespace fs = std::filesystem;

// Counts the platform's throttle points (one per drawing call and one per
// keyboard poll) and adds up their cost, microseconds of a period PC.
class CountingHost : public parta::Host {
 public:
  long points = 0, cost = 0;
  void pace(long c) override {
    ++points;
    cost += c;
  }
};

struct Figures {
  long calls = 0, period_us = 0, polls = 0;
  double ms = 0;
};

Figures RunOnce(const fs::path& dir, const std::string& keys) {
  auto host = std::make_unique<CountingHost>();
  CountingHost& counts = *host;
  parta::Session session(parta::Settings::headless(dir, keys), std::move(host));
  const auto start = std::chrono::steady_clock::now();
  const parta::RunResult r = session.run(parta::hanoi::program());
  const auto end = std::chrono::steady_clock::now();
  if (r.exit_code != 1) std::fprintf(stderr, "hanoi-bench: exit code %d\n", r.exit_code);
  Figures f;
  f.calls = static_cast<long>(r.frame.version);
  f.polls = counts.points - f.calls;
  f.period_us = counts.cost;
  f.ms = std::chrono::duration<double, std::milli>(end - start).count();
  return f;
}

// The fastest of a few runs: the counts are the same every time.
Figures Best(const fs::path& dir, const std::string& keys, int runs) {
  Figures best = RunOnce(dir, keys);
  for (int i = 1; i < runs; ++i) best.ms = std::min(best.ms, RunOnce(dir, keys).ms);
  return best;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("hanoi-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::printf("%5s %6s %8s %6s %10s %12s %9s\n", "disks", "moves", "calls", "polls", "period s",
              "period s/move", "ms");
  for (int disks = 3; disks <= 9; ++disks) {
    // Disk count first (Enter, Down.., Esc), then item 2 (Right) and the exit item.
    std::string count = "Enter ";
    for (int i = disks; i < 9; ++i) count += "Down ";
    count += "Esc Right ";
    const Figures solved = Best(dir, count + "Enter poll:2000 Left Left Enter", 5);
    const Figures idle = Best(dir, count + "Esc poll:2000 Left Left Enter", 5);
    const long moves = (1L << disks) - 1;
    const double period = static_cast<double>(solved.period_us - idle.period_us) / 1e6;
    std::printf("%5d %6ld %8ld %6ld %10.2f %12.3f %9.2f\n", disks, moves, solved.calls - idle.calls,
                solved.polls - idle.polls, period, period / static_cast<double>(moves),
                solved.ms - idle.ms);
  }
  fs::remove_all(dir);
  return 0;
}
