// The period time of sample scenes, drawn through the graphics and text
// calls: what a pupil waits for at pace factor 1.
#include "clock/pace_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

// Adds up the pace costs of the work done after the scene's set-up.
class SummingHost final : public Host {
 public:
  explicit SummingHost(long& total) : total_(total) {}
  void pace(long cost) override { total_ += cost; }

 private:
  long& total_;
};

struct Scene {
  const char* name;
  void (*setup)();
  void (*draw)();
  double min_seconds, max_seconds;
};

void HighResolution() { graph::InitGraph(graph::CGA, graph::CGAHi); }
// The screen as a cursor's previous step leaves it: the pixels under it read.
void HighResolutionAfterASave() {
  HighResolution();
  graph::GetPixel(100, 50);
}
void FourColours() { graph::InitGraph(graph::CGA, graph::CGAC2); }
void TextScreen() { crt::TextMode(crt::C80); }

void FullBar() {
  graph::SetFillStyle(graph::SolidFill, 1);
  graph::Bar(0, 0, 639, 199);
}

// The 209 points of a throw, two or three pixels apart.
void ThrowPoints() {
  for (int k = 0; k < 209; ++k)
    graph::PutPixel(18 + k * 23 / 10, 167 - (k < 104 ? k : 208 - k) / 2, 1);
}

// The largest of nine disks from the bottom of the left peg to the bottom of
// the right one, one pixel row or column a step, as the lesson moves it.
void LargestDiskMove() {
  const auto fill = [](int x1, int y1, int x2, int y2, int colour) {
    graph::SetFillStyle(graph::SolidFill, colour);
    graph::Bar(x1, y1, x2, y2);
  };
  for (int y = 154; y > 50; --y) {
    fill(0, y + 7, 110, y + 7, 0);
    fill(49, y + 7, 51, y + 7, 3);
    fill(0, y - 1, 100, y - 1, 1);
  }
  for (int x = 0; x < 220; ++x) {
    fill(x, 50, x, 57, 0);
    fill(x + 101, 50, x + 101, 57, 1);
  }
  for (int y = 50; y < 154; ++y) {
    fill(220, y, 330, y, 0);
    fill(269, y, 271, y, 3);
    fill(220, y + 8, 320, y + 8, 1);
  }
}

// Twenty pictures of 12 x 60 pixels, a pixel a call.
void PixelPictures() {
  for (int i = 0; i < 20; ++i)
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 12; ++x) graph::PutPixel(40 + 12 * i + x, 20 + y, (x + y) % 4);
}

// The plotter's two markers moved a step: each saved, drawn, put back.
void CursorStep() {
  for (int marker = 0; marker < 2; ++marker) {
    for (int i = 0; i < 19; ++i) graph::PutPixel(100 + i, 50 + marker, 0);
    for (int i = 0; i < 19; ++i) graph::GetPixel(101 + i, 50 + marker);
    for (int i = 0; i < 19; ++i) graph::PutPixel(101 + i, 50 + marker, 1);
  }
}

void TextPage() {
  for (int row = 0; row < 25; ++row) crt::Write(Cp866Text(80, 'x'));
}

void Clear() { crt::ClrScr(); }

double SceneSeconds(const Scene& s) {
  TempDir dir;
  long total = 0, setup_cost = 0;
  testing::RunBody(
      Settings::headless(dir.path(), ""),
      [&] {
        s.setup();
        setup_cost = total;
        s.draw();
      },
      false, std::make_unique<SummingHost>(total));
  return static_cast<double>(total - setup_cost) / 1e6;
}

PARTA_PRINTS_FIELDS(Scene)

class PaceScene : public ::testing::TestWithParam<Scene> {};

TEST_P(PaceScene, TakesWhatAPupilSawItTake) {
  const Scene& s = GetParam();
  const double seconds = SceneSeconds(s);
  EXPECT_GE(seconds, s.min_seconds);
  EXPECT_LE(seconds, s.max_seconds);
}

const Scene kScenes[] = {
    {"ModeSwitch", [] {}, HighResolution, 0.005, 0.05},
    {"TextModeSwitch", [] {}, TextScreen, 0.005, 0.05},
    {"WholeScreenBar", HighResolution, FullBar, 0.005, 0.05},
    {"WholeScreenClrScr", TextScreen, Clear, 0, 0.01},
    {"PageOfText", TextScreen, TextPage, 0, 0.01},
    // Slow enough to watch the curve grow over many pictures.
    {"ThrowPoints", HighResolution, ThrowPoints, 0.4, 0.6},
    // A cursor over a curve keeps up with key repeat; the curve after it
    // grows point by point again.
    {"CursorStep", HighResolutionAfterASave, CursorStep, 0, 0.01},
    {"ThrowAfterCursor", [] { HighResolutionAfterASave(), CursorStep(); }, ThrowPoints, 0.3, 0.6},
    // A move a pupil follows, yet 511 of them well within a minute.
    {"LargestDiskMove", FourColours, LargestDiskMove, 0.08, 0.2},
    // Visibly drawn, but no wait: pictures in the four-colour modes.
    {"PixelPictures", FourColours, PixelPictures, 0.3, 1.5},
};

INSTANTIATE_TEST_SUITE_P(Scenes, PaceScene, ::testing::ValuesIn(kScenes),
                         parta::testing::CaseName());

TEST(PaceModel, CallsThatChangeNothingVisibleCostNothing) {
  EXPECT_EQ(pace::cost(pace::Kind::None, 0), 0);
  // The fixed part of a call is charged even when clipping drew nothing.
  EXPECT_GT(pace::cost(pace::Kind::Line, 0), 0);
  EXPECT_EQ(pace::cost(pace::Kind::Fill, -5), pace::cost(pace::Kind::Fill, 0));
}

}  // namespace
}  // namespace parta
