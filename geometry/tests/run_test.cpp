#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "parta/testing/graphics_screen.h"

namespace parta::geometry::testing {
namespace {

using parta::testing::Screen;
using parta::testing::ShowsText;

Screen ScreenOf(const Frame& f) { return Screen{f.width, f.height, f.pixels}; }

// The message bar's error text: colour 0 on colour 1 from (11, 190).
::testing::AssertionResult ShowsError(const Frame& f, const std::string& utf8) {
  return ShowsText(ScreenOf(f), 11, 190, to_cp866(utf8), 0, 1);
}
::testing::AssertionResult ShowsStep(const Frame& f, const std::string& utf8) {
  return ShowsText(ScreenOf(f), 24, 190, to_cp866(utf8), 0, 1);
}

class Runs : public GeometryTest {
 protected:
  // Loads the lines as a program and starts a run from the menu; `answer`
  // is typed at the step prompt.
  std::string Start(const std::vector<std::string>& lines, const std::string& answer) {
    WriteProgram("P.PSN", lines);
    return LoadKeys("P") + "Down Down Down Down Enter " + answer + " ";
  }
};

// Line 7 cannot be built: two parallel segments have no crossing point.
const std::vector<std::string> kFailing = {
    "A = точка (10, 20)",  "* a comment",        "",
    "B = точка (100, 50)", "S = отрезок (A, B)", "S2 = отрезок ((20, 20), (110, 50))",
    "P = точка (S, S2)",   "Q = точка (1, 1)"};

TEST_F(Runs, StepModeShowsEachLineAndTheError) {
  const std::string start = Start(kFailing, "Enter");
  // Before each line: its number and text; comments and empty lines take a key too.
  const char* steps[] = {"1 : A = точка (10, 20)", "2 : * a comment",
                         "3 : ", "4 : B = точка (100, 50)"};
  std::string keys = start;
  for (const char* step : steps) {
    const Frame f = Run(keys).frame;
    EXPECT_TRUE(ShowsStep(f, step)) << step;
    keys += "Space ";
  }
  const Frame error = Run(start + "Space Space Space Space Space Space").frame;
  EXPECT_TRUE(ShowsError(error, " 7 : ОШИБКА 13 : Невозможно построить"));
  // The key of the step, then the last key, then the menu on item 1.
  const Frame still = Run(start + "Space Space Space Space Space Space Space").frame;
  EXPECT_TRUE(still.graphics);
  const Frame menu = Run(start + "Space Space Space Space Space Space Space Space").frame;
  EXPECT_FALSE(menu.graphics);
  EXPECT_EQ(AttrAt(menu, 13, 6), kBlackOnBlue);
  // The editor opens with the failing line at the top, once.
  const Frame editor = Run(start + "Space Space Space Space Space Space Space Space Enter").frame;
  EXPECT_EQ(LineText(editor, 3), "P = точка (S, S2)");
  EXPECT_EQ(text_at(editor, 6, 1, 7), "  7/  8");
  const Frame again =
      Run(start + "Space Space Space Space Space Space Space Space Enter Esc Enter").frame;
  EXPECT_EQ(LineText(again, 3), "A = точка (10, 20)");
}

TEST_F(Runs, ContinuousRunStopsAtTheError) {
  // The polls between the lines see no key, so Space is the last key.
  const std::string start = Start(kFailing, "Space Enter poll:100");
  const Frame f = Run(start).frame;
  EXPECT_TRUE(ShowsError(f, " 7 : ОШИБКА 13 : Невозможно построить"));
  EXPECT_EQ(f.pixels[20 * 640 + 100], 1);  // B, plotted before the error
  const Frame menu = Run(start + "Space").frame;
  EXPECT_EQ(AttrAt(menu, 13, 6), kBlackOnBlue);
}

TEST_F(Runs, StepPromptToggles) {
  struct Case {
    const char* keys;
    const char* answer;
  };
  for (const Case c : {Case{"", " ДА  "}, Case{"Space", " НЕТ "}, Case{"Left Space", " ДА  "}}) {
    SCOPED_TRACE(c.keys);
    const Frame f = Run(Start({"стоп"}, c.keys)).frame;
    EXPECT_EQ(text_at(f, 9, 22, 20), "ИСПОЛНЯТЬ ПОШАГОВО ?");
    EXPECT_EQ(AttrAt(f, 9, 22), kGreenOnBlack);
    EXPECT_EQ(text_at(f, 31, 22, 5), c.answer);
    EXPECT_EQ(AttrAt(f, 31, 22), kBlueOnBlack);
  }
}

TEST_F(Runs, EscAtThePromptShowsTheEmptyFrame) {
  const Frame f = Run(Start({"A = точка (100, 100)"}, "Esc")).frame;
  ASSERT_TRUE(f.graphics);
  int set = 0;
  for (std::uint8_t p : f.pixels) set += p;
  EXPECT_EQ(set, 2 * 476 + 2 * 177);  // only the frame
  EXPECT_FALSE(Run(Start({"A = точка (100, 100)"}, "Esc Space")).frame.graphics);
}

// Without "стоп" the run goes on past the last line until Esc; other keys
// are dropped.
TEST_F(Runs, ContinuousRunEndsOnlyOnEsc) {
  const std::string start = Start({"A = точка (100, 100)"}, "Space Enter");
  Run(start + "poll:20 Space poll:20 Esc snap:after Space");
  EXPECT_TRUE(fs::exists(File("after.pgm")));  // the picture waits for the last key
  const Frame menu = Run(start + "poll:20 Space poll:20 Esc Space").frame;
  EXPECT_FALSE(menu.graphics);
}

TEST_F(Runs, StepModeEscEndsTheRun) {
  const std::string start = Start({"A = точка (100, 100)", "B = точка (200, 100)"}, "Enter");
  const Frame f = Run(start + "Esc").frame;
  ASSERT_TRUE(f.graphics);
  EXPECT_EQ(f.pixels[41 * 640 + 100], 1);
  EXPECT_EQ(f.pixels[41 * 640 + 200], 0);
  EXPECT_FALSE(Run(start + "Esc Space").frame.graphics);
  // Past the end, empty lines take a key each.
  EXPECT_TRUE(ShowsStep(Run(start + "Space Space Space").frame, "4 : "));
}

// "#" draws from the platform's random source: a fixed seed repeats a run.
TEST_F(Runs, RandomNumbersFollowTheSeed) {
  const std::vector<std::string> lines = {"A = точка (#, #)", "O = окружность (A, #)", "стоп"};
  const std::vector<std::uint8_t> first = Run(Start(lines, "Space Enter")).frame.pixels;
  EXPECT_TRUE(Run(Start(lines, "Space Enter")).frame.pixels == first);
  seed_ = 8;
  EXPECT_FALSE(Run(Start(lines, "Space Enter")).frame.pixels == first);
}

TEST_F(Runs, OverflowIsShownAsError12) {
  // The lines y = 5 and y = x / 8000 cross at (40000, 5).
  const Frame f = Run(Start({"P = точка ((0, 5, 10, 5), (0, 0, 8000, 1))"}, "Space Enter")).frame;
  EXPECT_TRUE(ShowsError(f, " 1 : ОШИБКА 12 : Переполнение"));
  EXPECT_TRUE(ShowsText(ScreenOf(f), 524, 173, "X=0 Y=5", 0, 1));
}

}  // namespace
}  // namespace parta::geometry::testing

namespace parta::geometry::testing {
namespace {

// The construction of the README's picture, typed with the keyword keys and
// run continuously: a triangle, its three bisectors, the inscribed circle
// about their crossing, and the area in the panel.
constexpr const char* kTriangleScript = R"keys(
Enter
"A = " F1 " (60, 400)" Enter
"B = " F1 " (440, 380)" Enter
"C = " F1 " (170, 40)" Enter
"T = " F7 " (A, B, C)" Enter
"P = " F9 " (B, A, C)" Enter
"Q = " F9 " (A, B, C)" Enter
"R = " F9 " (A, C, B)" Enter
"I = " F1 " (P, Q)" Enter
"H = " F10 " (I, A, B)" Enter
"r = " Alt+F4 " (H)" Enter
"O = " F5 " (I, r)" Enter
"s = " Alt+F3 " (T)" Enter
Alt+F10
Esc Down Down Down Down Enter Space Enter poll:100 snap:triangle Space
Down Down Enter
)keys";

TEST_F(Runs, TheReadmeConstruction) {
  const RunResult r = Run(kTriangleScript);
  EXPECT_EQ(r.exit_code, 0);
  const Screen s = parta::testing::ReadSnapshot(File("triangle.pgm"));
  for (const auto& [x, y] : {std::pair{60, 163}, std::pair{440, 155}, std::pair{170, 16}})
    EXPECT_EQ(s.at(x, y), 1) << x << ", " << y;  // the corners
  EXPECT_TRUE(ShowsText(s, 524, 173, to_cp866("Площадь "), 0, 1));
  EXPECT_TRUE(ShowsText(s, 524, 188, "   67300.000", 0, 1));
}

}  // namespace
}  // namespace parta::geometry::testing
