/*
 * Runs the whole lesson with scripted keys and checks the snapshots it takes on the way. Text is
 * compared at its pixel position, and trajectories are compared with the points that
 * TrajectoryPoints computes separately. The screen tests take the pixels lit between two
 * snapshots, leaving out the panel because its highlight changes too. Further tests cover the exit
 * codes and a failing graphics start.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flight.h"
#include "parta/cp866.h"
#include "parta/graph.h"
#include "parta/testing/key_scripts.h"
#include "parta/testing/print_fields.h"
#include "projectile.h"
#include "screen_probe.h"
#include "startup.h"

namespace parta::projectile {
namespace {

using testing::ReadSnapshot;
using testing::RunProgram;
using testing::Screen;
using testing::ShowsText;
using testing::TempDir;

using parta::testing::Repeat;

// A run of the lesson with a key script.
struct ScriptedRun : parta::testing::ScriptedRun {
  explicit ScriptedRun(const std::string& keys) : parta::testing::ScriptedRun(program(), keys) {}
};

// Text row of a panel item: the items are 10 pixels apart, so item 1 is at 5 and item 5 at 45.
int ItemY(int item) { return 10 * item - 5; }

// The panel with its frame, whose corners include (415, 0) and (635, 58). The columns left of it
// and the rows below it belong to the flight area.
bool InPanel(int x, int y) { return x >= 415 && x <= 635 && y <= 58; }

// The pixels outside the panel that are lit in b but not in a.
std::set<std::pair<int, int>> NewlyLit(const Screen& a, const Screen& b) {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!InPanel(x, y) && b.at(x, y) != 0 && a.at(x, y) == 0) lit.insert({x, y});
  return lit;
}

// Both corners belong to the compared area.
bool SameArea(const Screen& a, const Screen& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  return true;
}

// The expected new pixels of a throw: its points not lit before.
std::set<std::pair<int, int>> ExpectedNew(const std::vector<ScreenPoint>& pts, const Screen& was) {
  // Pixels lit by an earlier throw cannot count as new, and the set merges points that fall on the
  // same pixel. Both match the way NewlyLit collects its pixels.
  std::set<std::pair<int, int>> expected;
  for (const ScreenPoint& p : pts)
    if (was.at(p.x, p.y) == 0) expected.insert({p.x, p.y});
  return expected;
}

TEST(ProjectileScreen, StartShowsTheSceneAndThePanelWithItemOneSelected) {
  ScriptedRun run("snap:start Esc");
  const Screen s = run.snap("start");
  ASSERT_EQ(s.width, 640);
  EXPECT_TRUE(ShowsText(s, 120, 180, "П О Л Е Т   С Н А Р Я Д А   В   В А К У У М Е"_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 425, ItemY(1), " Начальная скорость  100 "_cp, 0, 1));
  EXPECT_TRUE(ShowsText(s, 425, ItemY(2), " Угол бросания        45 "_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 425, ItemY(3), " Высота бросания       0 "_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 425, ItemY(4), " Очистка экрана          "_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 425, ItemY(5), " Выход из программы      "_cp, 1, 0));
  EXPECT_EQ(s.at(425, 4), 1) << "the highlight bar starts a row above the text";
  // Two opposite corners of the panel frame and two of the title frame; a lit pixel reads 1, so
  // all four together give 4.
  EXPECT_EQ(s.at(415, 0) + s.at(635, 58) + s.at(15, 176) + s.at(605, 191), 4) << "frames";

  // Row 170 lies below the ground line and crosses only its ticks, at columns 36, 56 up to 596.
  // Column 14 lies left of the axis and crosses the height ticks at rows 18 to 158; the count
  // starts at row 12 to stay below the arrow tip drawn at row 4.
  int ground_ticks = 0, height_ticks = 0;
  for (int x = 17; x <= 605; ++x) ground_ticks += s.at(x, 170) != 0;
  for (int y = 12; y < 168; ++y) height_ticks += s.at(14, y) != 0;
  EXPECT_EQ(ground_ticks, 29);
  EXPECT_EQ(height_ticks, 15);
  for (int x = 16; x <= 610; ++x) ASSERT_EQ(s.at(x, 168), 1) << x;
  EXPECT_TRUE(ShowsText(s, 618, 168, "x", 1, 0));
  EXPECT_TRUE(ShowsText(s, 5, 4, "y", 1, 0));
}

// The first Enter throws at the starting values 100, 45, 0. Down then selects the angle, and 15
// steps to the right make it 60 for the second throw.
TEST(ProjectileScreen, ThrowsDrawExactlyTheirTrajectoryPoints) {
  ScriptedRun run("snap:before Enter snap:first Down " + Repeat("Right", 15) +
                  "Enter snap:second Esc");
  const Screen before = run.snap("before"), first = run.snap("first"), second = run.snap("second");

  // One state serves both throws, as in the program's loop, because the scale set by the first
  // throw carries over to the second.
  FlightState flight;
  for (auto [params, was, now] : {std::tuple{ThrowParameters{100, 45, 0}, &before, &first},
                                  std::tuple{ThrowParameters{100, 60, 0}, &first, &second}}) {
    const std::vector<ScreenPoint> pts = TrajectoryPoints(params, flight);
    for (const ScreenPoint& p : pts) EXPECT_NE(now->at(p.x, p.y), 0) << p.x << ", " << p.y;
    // Set equality also catches stray pixels, which the loop above would miss.
    EXPECT_EQ(NewlyLit(*was, *now), ExpectedNew(pts, *was)) << int(params.angle);
  }
  EXPECT_TRUE(ShowsText(second, 425, ItemY(2), " Угол бросания        60 "_cp, 0, 1));
}

// The keys throw at 45 and at 60 degrees, go two items down from the angle to the clear command,
// and then two items up again to repeat the 60-degree throw.
TEST(ProjectileScreen, ClearingBlanksTheFlightAreaAndKeepsTheScale) {
  ScriptedRun run("snap:start Enter Down " + Repeat("Right", 15) +
                  "Enter Down Down Enter snap:cleared " + "Up Up Enter snap:again Esc");
  const Screen start = run.snap("start"), cleared = run.snap("cleared"), again = run.snap("again");
  // Everything but the panel (and the tip of the x arrow, which the clearing cuts) is as at start.
  EXPECT_TRUE(SameArea(start, cleared, 0, 0, 414, 58));
  // Column 608 is the last one compared because the x arrow starts at 609, and the clearing bar
  // reaches column 610.
  EXPECT_TRUE(SameArea(start, cleared, 0, 59, 608, 199));

  FlightState flight;
  TrajectoryPoints({100, 45, 0}, flight);
  const std::vector<ScreenPoint> second = TrajectoryPoints({100, 60, 0}, flight);
  // Repeating a throw with unchanged parameters must give the same points. Only then can the throw
  // after the clearing be checked against the list computed for the earlier one.
  EXPECT_EQ(TrajectoryPoints({100, 60, 0}, flight), second);
  // If clearing also reset the flight state, the repeated throw would be scaled as a first throw
  // and its pixels would differ.
  EXPECT_EQ(NewlyLit(cleared, again), ExpectedNew(second, cleared));
}

// One key script and the item it should leave highlighted, with that item's full text.
struct WrapCase {
  const char* keys;
  int item;
  const char* text;  // as shown, highlighted
};

PARTA_PRINTS_FIELDS(WrapCase)

class ProjectilePanel : public ::testing::TestWithParam<WrapCase> {};

// The expected text is checked in the highlight colours, 0 on 1, so each case proves the selection
// as well as the value.
TEST_P(ProjectilePanel, StepsWrapAroundTheRanges) {
  const WrapCase& c = GetParam();
  ScriptedRun run(std::string(c.keys) + " snap:end Esc");
  EXPECT_TRUE(ShowsText(run.snap("end"), 425, ItemY(c.item), to_cp866(c.text), 0, 1)) << c.keys;
}

// Speed 100 steps up to 1 and height 0 steps down to 50, the two ends of their ranges. In "PKK"
// the P moves down to the angle and each K lowers it, from 45 to 43. In "HM" the H wraps from item
// 1 to item 5, where M changes nothing. Tab, F1 and the letter a have no case in the panel loop
// and leave everything as it was.
INSTANTIATE_TEST_SUITE_P(
    Wraps, ProjectilePanel,
    ::testing::Values(WrapCase{"Right", 1, " Начальная скорость    1 "},
                      WrapCase{"Right Left", 1, " Начальная скорость  100 "},
                      WrapCase{"Left", 1, " Начальная скорость   99 "},
                      WrapCase{"Down Left", 2, " Угол бросания        44 "},
                      WrapCase{"Down Down Left", 3, " Высота бросания      50 "},
                      WrapCase{"Down Down Left Right", 3, " Высота бросания       0 "},
                      WrapCase{"Down Down Down Left Right", 4, " Очистка экрана          "},
                      WrapCase{"Up", 5, " Выход из программы      "},
                      WrapCase{"Up Down", 1, " Начальная скорость  100 "},
                      // The plain letters have the arrows' codes.
                      WrapCase{"\"PKK\"", 2, " Угол бросания        43 "},
                      WrapCase{"\"HM\"", 5, " Выход из программы      "},
                      WrapCase{"Tab F1 \"a\"", 1, " Начальная скорость  100 "}));

// From 45, 40 steps up reach the top value 85 and one more gives 5; 40 steps down reach 5 and one
// more gives 85.
TEST(ProjectilePanelAngle, WrapsBetween85And5) {
  ScriptedRun up("Down " + Repeat("Right", 40) + "snap:top Right snap:wrapped Esc");
  EXPECT_TRUE(ShowsText(up.snap("top"), 425, ItemY(2), " Угол бросания        85 "_cp, 0, 1));
  EXPECT_TRUE(ShowsText(up.snap("wrapped"), 425, ItemY(2), " Угол бросания         5 "_cp, 0, 1));
  ScriptedRun down("Down " + Repeat("Left", 40) + "Left snap:wrapped Esc");
  EXPECT_TRUE(ShowsText(down.snap("wrapped"), 425, ItemY(2), " Угол бросания        85 "_cp, 0, 1));
}

// Item 5 is reached once by wrapping up from item 1 and once by four steps down. The frame must be
// back in text mode after every way out.
TEST(ProjectileExit, EscAnywhereAndEnterOnTheLastItemEndTheProgram) {
  for (const char* keys : {"Esc", "Down Down Esc", "Up Enter", "\"PPPP\" Enter", "Enter Esc"}) {
    ScriptedRun run(keys);
    EXPECT_EQ(run.result.exit_code, 0) << keys;
    EXPECT_FALSE(run.result.frame.graphics) << keys;
  }
}

// The loop asks for another key after clearing, so the run ends only because the script has no
// more keys.
TEST(ProjectileExit, EnterOnTheClearItemDoesNotEnd) {
  ScriptedRun run("Down Down Down Enter");
  EXPECT_EQ(run.result.exit_code, kExitScriptExhausted);
}

// A function without arguments, as ProgramInfo needs, that requests a mode the test expects to be
// refused with grInvalidMode.
void StartInAMissingMode() { StartGraphics(graph::CGA, 3); }

TEST(ProjectileStart, GraphicsFailureReportsWaitsAndEndsWithCodeOne) {
  TempDir dir;
  const ProgramInfo info{"start", "Start", StartInAMissingMode};
  const RunResult r = RunProgram(info, dir.path(), "Space");
  EXPECT_EQ(r.exit_code, 1);
  const std::string expected =
      ("Graphics error: " + graph::GraphErrorMsg(graph::grInvalidMode)).bytes();
  // The message must start in the first column of the top text row. It is compared as CP866 bytes,
  // one for each screen cell.
  std::string row;
  for (std::size_t col = 0; col < expected.size(); ++col)
    row += static_cast<char>(r.frame.cell(static_cast<int>(col), 0).ch);
  EXPECT_EQ(row, expected);
  // With no key in the script the program is still waiting when the keys run out, so it never gets
  // to its own exit code 1.
  EXPECT_EQ(RunProgram(info, dir.path(), "").exit_code, kExitScriptExhausted) << "waits for a key";
}

}  // namespace
}  // namespace parta::projectile
