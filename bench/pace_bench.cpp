// How long scenes of the suite take at the pace of a period PC: a full clear,
// a page of text, entering the projectile lesson and its first throw, a
// 9-disk Hanoi solution, the matches and a step of the painter's cursor.
//
// Each figure is the time between two key reads of a scene's key script, so
// it is what a pupil waits for after a key. "model" is the pace model's sum
// (the period time, no sleeping); with --window the scenes also run in the
// window at pace factor 1 and "window" is the wall-clock time they took
// there, sleeping and showing pictures included.
//
// Usage: pace-bench [--window]
// With PACE_BENCH_MARKS set it also prints the figure of every key read of a
// scene, for choosing the one a new scene is to show.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hanoi.h"
#include "matches.h"
#include "painter.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/session.h"
#include "plotter.h"
#include "projectile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Passes everything to the real host and notes, at each key read (when the
// platform presents the frame), the pace cost and the time so far.
class MarkingHost final : public parta::Host {
 public:
  explicit MarkingHost(std::unique_ptr<parta::Host> inner) : inner_(std::move(inner)) {}

  struct Mark {
    long cost_us;
    Clock::time_point at;
  };
  std::vector<Mark> marks;

  // Live, so that the scene's end (its key script run out) closes the run
  // quietly instead of waiting for a person.
  bool live_keyboard() const override { return true; }
  void begin_program(std::string_view title) override {
    inner_->begin_program(title);
    cost_ = 0;
    marks.clear();
    marks.push_back({0, Clock::now()});
  }
  void present(const parta::Frame& frame) override {
    inner_->present(frame);
    marks.push_back({cost_, Clock::now()});
  }
  void pace(long cost) override {
    cost_ += cost;
    inner_->pace(cost);
  }
  void yield() override { inner_->yield(); }
  std::optional<parta::Key> poll_key() override { return inner_->poll_key(); }
  std::optional<parta::Key> wait_key(const parta::Frame& frame) override {
    inner_->present(frame);
    ended_ = true;
    return std::nullopt;
  }
  bool closed() const override { return ended_ || inner_->closed(); }
  void sound(int hz) override { inner_->sound(hz); }
  void nosound() override { inner_->nosound(); }
  void delay(int ms) override { inner_->delay(ms); }

 private:
  std::unique_ptr<parta::Host> inner_;
  long cost_ = 0;
  bool ended_ = false;
};

void ClearAndText() {
  using namespace parta;
  graph::InitGraph(graph::CGA, graph::CGAHi);
  crt::ReadKey();
  graph::SetFillStyle(graph::SolidFill, 1);
  graph::Bar(0, 0, 639, 199);
  crt::ReadKey();
  crt::TextMode(crt::C80);
  crt::ReadKey();
  crt::ClrScr();
  crt::ReadKey();
  for (int row = 0; row < 25; ++row) crt::WriteLn(Cp866Text(79, static_cast<char>('A' + row)));
  crt::ReadKey();
}

const parta::ProgramInfo kClearAndText{"scenes", "scenes", ClearAndText};

struct Scene {
  const char* name;
  const parta::ProgramInfo& program;
  std::string keys;
  // The figure is the time from key read `from` to key read `from + 1`
  // (0: the program's start).
  int from;
};

// The marks of one run of the scene's program on the host.
std::vector<MarkingHost::Mark> Marks(const parta::Settings& settings, const Scene& scene,
                                     std::unique_ptr<parta::Host> host) {
  auto marking = std::make_unique<MarkingHost>(std::move(host));
  MarkingHost& marks = *marking;
  parta::Session session(settings, std::move(marking));
  session.run(scene.program);
  return marks.marks;
}

void Run(const fs::path& dir, const Scene& scene, bool window) {
  parta::Settings settings = parta::Settings::headless(dir, scene.keys);
  const auto m = Marks(settings, scene, std::make_unique<parta::HeadlessHost>());
  const auto at = static_cast<std::size_t>(scene.from);
  if (m.size() < at + 2) {
    std::printf("%-44s  (the key script ended early)\n", scene.name);
    return;
  }
  if (std::getenv("PACE_BENCH_MARKS"))
    for (std::size_t i = 1; i < m.size(); ++i)
      std::printf("  mark %zu: %.3f s\n", i - 1,
                  static_cast<double>(m[i].cost_us - m[i - 1].cost_us) / 1e6);
  std::printf("%-44s %10.3f s", scene.name,
              static_cast<double>(m[at + 1].cost_us - m[at].cost_us) / 1e6);
  if (window) {
    settings.backend = "window";
    settings.pace = 1;
    const auto w = Marks(settings, scene, parta::make_host(settings));
    if (w.size() >= at + 2)
      std::printf(" %10.3f s", std::chrono::duration<double>(w[at + 1].at - w[at].at).count());
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::string(argv[1]) == "--window";
  const fs::path dir = fs::temp_directory_path() / ("pace-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Item 1 (the disk count, 9 to start with) and back, item 2: the solution.
  const std::string kHanoiSolution = "Enter Esc Right Enter poll:100000 Left Left Enter";
  // Cartesian, Y1 = x, the analysis cursor and two steps of it.
  const std::string kPlotterCursor = "Enter F1 \"x\" Enter Down Enter Right Right Esc Esc Esc Esc";
  const Scene scenes[] = {
      {"InitGraph 640 x 200", kClearAndText, "Enter Enter Enter Enter Enter", 0},
      {"Bar over the whole 640 x 200 screen", kClearAndText, "Enter Enter Enter Enter Enter", 1},
      {"TextMode 80 x 25", kClearAndText, "Enter Enter Enter Enter Enter", 2},
      {"ClrScr 80 x 25", kClearAndText, "Enter Enter Enter Enter Enter", 3},
      {"a page of text: 25 lines of 79 characters", kClearAndText, "Enter Enter Enter Enter Enter",
       4},
      {"projectile: entering the lesson", parta::projectile::program(), "Enter Esc", 0},
      {"projectile: the first throw (209 points)", parta::projectile::program(), "Enter Esc", 1},
      {"hanoi: entering the lesson", parta::hanoi::program(), kHanoiSolution, 0},
      {"hanoi: the 9-disk solution (511 moves)", parta::hanoi::program(), kHanoiSolution, 4},
      {"matches: entering the lesson", parta::matches::program(), "Esc", 0},
      {"plotter: the curve y = x", parta::plotter::program(), kPlotterCursor, 4},
      {"plotter: one analysis cursor step", parta::plotter::program(), kPlotterCursor, 7},
      {"painter: one cursor step", parta::painter::program(), "Enter Right Right Esc Esc", 2},
  };
  std::printf("%-44s %12s%s\n", "scene", "model", window ? "       window" : "");
  for (const Scene& s : scenes) Run(dir, s, window);
  fs::remove_all(dir);
  return 0;
}
