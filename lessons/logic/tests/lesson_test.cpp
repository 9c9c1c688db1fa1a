/*
 * Plays key scripts against the whole lesson and compares the resulting screen with pieces of
 * pattern pictures, table texts and menu colours. Each script starts from the first screen, so
 * reaching a state means spelling out the full way to it: "Right Enter" selects ИЛИ, and "Left
 * Enter" after it enters the table. The expected coordinates are written as numbers rather than
 * taken from elements.h, so a changed layout shows up as a failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logic_test_support.h"
#include "parta/cp866.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/text_screen.h"

namespace parta::logic::testing {
namespace {

// One string a row, the cells separated by a space: two inputs, then the output.
const char* const kAndTable[4] = {"0 0 0", "1 0 0", "0 1 0", "1 1 1"};
const char* const kOrTable[4] = {"0 0 0", "1 0 1", "0 1 1", "1 1 1"};
// НЕ has its output in the second column; the third column and the last two rows must be blank,
// not left over from another element.
const char* const kNotTable[4] = {"1 0  ", "0 1  ", "     ", "     "};

// Where the screen shows the band of blank rows: P2's line 40, x 0 ... 135,
// on every line from 80 to 159, except inside the picture at (x, y), w x h.
::testing::AssertionResult ShowsBandAround(const Screen& s, int x, int y, int w, int h) {
  // Reports the first wrong pixel with its screen coordinates.
  for (int line = 80; line <= 159; ++line)
    for (int i = 0; i < 136; ++i) {
      const int sx = 12 + i;
      // The picture covers the band here, and the tests check it separately with ShowsPiece.
      if (sx >= x && sx < x + w && line >= y && line < y + h) continue;
      // The source line is 40 for every screen line, because the lesson repeats that single row.
      if (s.at(sx, line) != PatternColor(File::P2, i, 40))
        return ::testing::AssertionFailure() << "(" << sx << ", " << line << ") is not the band";
    }
  return ::testing::AssertionSuccess();
}

TEST(LogicStart, ShowsTitleFrameElementAndMenu) {
  const Screen s = ScreenAfter("");
  // ASSERT, not EXPECT: the coordinates below make sense only on a screen 320 wide.
  ASSERT_EQ(s.width, 320);
  EXPECT_TRUE(ShowsText(s, 10, 10, "Логический элемент"_cp, 1, 0));
  EXPECT_TRUE(ShowsText(s, 170, 10, "И  "_cp, 1, 0));

  EXPECT_TRUE(ShowsPiece(s, File::P2, 144, 0, 108, 128, 192, 32, InTableCell));
  EXPECT_TRUE(ShowsTable(s, kAndTable));
  // The line above the first cell's text at y = 66: the bar starts one line higher, so background
  // is expected.
  EXPECT_EQ(s.at(216, 65), 0);
  EXPECT_TRUE(ShowsPiece(s, File::P2, 268, 0, 40, 40, 80, 32));
  EXPECT_TRUE(ShowsPiece(s, File::P2, 0, 0, 136, 40, 12, 96));
  EXPECT_TRUE(ShowsBandAround(s, 12, 96, 136, 40));

  EXPECT_TRUE(MenuSelects(s, 0));
  for (int x = 0; x < 320; ++x) {  // the bars' top line: nine characters each
    // Pixel 81 is the last of the first bar (71 < 72), 82 to 89 are the gap and 90 starts the
    // second. The test x >= 10 is needed because -9 / 80 is 0 as well, which would count the left
    // margin as item 0.
    const int item = (x - 10) / 80, in_bar = x >= 10 && (x - 10) % 80 < 72 && item < 3;
    EXPECT_EQ(s.at(x, 189), in_bar ? (item == 0 ? 2 : 1) : 0) << x;
  }
}

// Everything but the menu bar (and the pixels `skip` names): what shows the element.
::testing::AssertionResult SameAboveMenu(
    const Screen& a, const Screen& b,
    const std::function<bool(int, int)>& skip = [](int, int) { return false; }) {
  for (int y = 0; y < 189; ++y)
    for (int x = 0; x < 320; ++x)
      if (!skip(x, y) && a.at(x, y) != b.at(x, y))
        return ::testing::AssertionFailure() << x << ", " << y;
  return ::testing::AssertionSuccess();
}

// The selection stays on the change item, so each further Enter steps to the next element.
TEST(LogicMenu, ChangeGoesAndThenOrThenNotAndBackToAnd) {
  const Screen at_start = ScreenAfter("");

  const Screen s_or = ScreenAfter("Right Enter");
  EXPECT_TRUE(MenuSelects(s_or, 1));
  EXPECT_TRUE(ShowsText(s_or, 170, 10, "ИЛИ"_cp, 1, 0));
  EXPECT_TRUE(ShowsPiece(s_or, File::P2, 268, 40, 40, 40, 80, 32));
  EXPECT_TRUE(ShowsPiece(s_or, File::P1, 0, 0, 104, 90, 28, 80));  // down to line 169
  EXPECT_TRUE(ShowsBandAround(s_or, 28, 80, 104, 90));
  EXPECT_TRUE(ShowsTable(s_or, kOrTable));
  EXPECT_TRUE(ShowsPiece(s_or, File::P2, 144, 0, 108, 128, 192, 32, InTableCell));

  const Screen s_not = ScreenAfter("Right Enter Enter");
  EXPECT_TRUE(ShowsText(s_not, 170, 10, "НЕ "_cp, 1, 0));
  EXPECT_TRUE(ShowsPiece(s_not, File::P2, 268, 80, 40, 40, 80, 32));
  // НЕ's row 0 is the second picture of the lower strip, x = 104.
  EXPECT_TRUE(ShowsPiece(s_not, File::P1, 104, 88, 104, 90, 28, 80));
  EXPECT_TRUE(ShowsBandAround(s_not, 28, 80, 104, 90));
  EXPECT_TRUE(ShowsTable(s_not, kNotTable));

  // И again: the band is cleared, but below it the last lines of НЕ's picture stay.
  const Screen s_and = ScreenAfter("Right Enter Enter Enter");
  EXPECT_TRUE(MenuSelects(s_and, 1));
  auto below_band = [](int x, int y) { return y >= 160 && y <= 169 && x >= 28 && x <= 131; };
  EXPECT_TRUE(SameAboveMenu(s_and, at_start, below_band));
  EXPECT_TRUE(ShowsPiece(s_and, File::P1, 104, 168, 104, 10, 28, 160));
  // ИЛИ's picture reaches below the band; nothing clears those lines.
  const Screen after_or = ScreenAfter("Right Enter Enter Enter Enter");
  // All 90 lines match, so the new picture has also covered what НЕ left below the band.
  EXPECT_TRUE(ShowsPiece(after_or, File::P1, 0, 0, 104, 90, 28, 80));
}

// A key script and the menu item, 0 to 2, that must be marked after it.
struct MenuCase {
  const char* name;
  const char* keys;
  int selected;
};

const MenuCase kMenuCases[] = {
    {"LeftStopsAtTable", "Left Left", 0},
    {"RightStopsAtExit", "Right Right Right Right", 2},
    {"LeftFromExit", "Right Right Left", 1},
    {"OtherKeysIgnored", "Right Up Down Esc Space \"x\" Home F1", 1},
};

PARTA_PRINTS_FIELDS(MenuCase)

class LogicMenuMove : public ::testing::TestWithParam<MenuCase> {};

// Moving and ignored keys may change the menu bar alone; the rest must equal the first screen.
TEST_P(LogicMenuMove, SelectsItem) {
  const Screen s = ScreenAfter(GetParam().keys);
  EXPECT_TRUE(MenuSelects(s, GetParam().selected));
  EXPECT_TRUE(SameAboveMenu(s, ScreenAfter("")));
}

INSTANTIATE_TEST_SUITE_P(Keys, LogicMenuMove, ::testing::ValuesIn(kMenuCases),
                         parta::testing::CaseName());

TEST(LogicMenu, ExitEndsTheProgram) {
  TempDir dir;
  WritePatternPictures(dir.path());
  const RunResult r = RunLesson(dir.path(), "Right Right Enter");
  EXPECT_EQ(r.exit_code, 0);
  // Leaving through the menu closes graphics before the program ends.
  EXPECT_FALSE(r.frame.graphics);
  // Enter on the other items does not end it: the script runs out.
  EXPECT_EQ(RunLesson(dir.path(), "Enter Esc Right Enter Enter Enter").exit_code,
            kExitScriptExhausted);
}

TEST(LogicWalk, AndWalksFourRowsWithTheirPictures) {
  const Screen entered = ScreenAfter("Enter");
  EXPECT_TRUE(ShowsTable(entered, kAndTable, 0));
  // -1 expects no marked item: the menu loop unmarks the current one before the walk starts.
  EXPECT_TRUE(MenuSelects(entered, -1));
  for (int row = 1; row < 4; ++row) {
    std::string keys = "Enter";
    for (int i = 0; i < row; ++i) keys += " Down";
    const Screen s = ScreenAfter(keys);
    EXPECT_TRUE(ShowsTable(s, kAndTable, row)) << row;
    EXPECT_TRUE(ShowsPiece(s, File::P2, 0, 40 * row, 136, 40, 12, 96)) << row;
    EXPECT_TRUE(ShowsBandAround(s, 12, 96, 136, 40)) << row;
  }
  // Five Downs from row 0 stop at row 3.
  const Screen stops = ScreenAfter("Enter Down Down Down Down Down");
  EXPECT_TRUE(ShowsTable(stops, kAndTable, 3));
  const Screen back = ScreenAfter("Enter Down Down Down Up");
  EXPECT_TRUE(ShowsTable(back, kAndTable, 2));
  EXPECT_TRUE(ShowsPiece(back, File::P2, 0, 80, 136, 40, 12, 96));
  // On Esc the current row goes back to the normal colour and the table item is marked again.
  const Screen left = ScreenAfter("Enter Down Esc");
  EXPECT_TRUE(ShowsTable(left, kAndTable));
  EXPECT_TRUE(MenuSelects(left, 0));
}

TEST(LogicWalk, OrRowsThreeFromTheLowerStrip) {
  const Screen s = ScreenAfter("Right Enter Left Enter Down Down Down");
  EXPECT_TRUE(ShowsTable(s, kOrTable, 3));
  EXPECT_TRUE(ShowsPiece(s, File::P1, 0, 88, 104, 90, 28, 80));
  const Screen row1 = ScreenAfter("Right Enter Left Enter Down");
  EXPECT_TRUE(ShowsPiece(row1, File::P1, 104, 0, 104, 90, 28, 80));
}

TEST(LogicWalk, NotHasTwoRows) {
  const Screen row1 = ScreenAfter("Right Enter Enter Left Enter Down");
  EXPECT_TRUE(ShowsTable(row1, kNotTable, 1));
  EXPECT_TRUE(ShowsPiece(row1, File::P1, 208, 88, 104, 90, 28, 80));
  // Two Downs too many stay on row 1; the blank rows 2 and 3 cannot be reached.
  const Screen stops = ScreenAfter("Right Enter Enter Left Enter Down Down Down");
  EXPECT_TRUE(ShowsTable(stops, kNotTable, 1));
  EXPECT_TRUE(ShowsPiece(stops, File::P1, 208, 88, 104, 90, 28, 80));
  // The extra Down is not remembered, so a single Up leads from row 1 to row 0.
  const Screen up = ScreenAfter("Right Enter Enter Left Enter Down Down Up");
  EXPECT_TRUE(ShowsTable(up, kNotTable, 0));
  EXPECT_TRUE(ShowsPiece(up, File::P1, 104, 88, 104, 90, 28, 80));
}

// A walk starts at row 0 and takes row 0's circuit as drawn, whatever the last walk left on the
// screen. Here that is row 2's, x = 208, next to a marked row 0.
TEST(LogicWalk, PictureStaysOnEnteringAgainUntilTheRowChanges) {
  const std::string walk_or_row2 = "Right Enter Left Enter Down Down Esc Enter";
  const Screen again = ScreenAfter(walk_or_row2);
  EXPECT_TRUE(ShowsTable(again, kOrTable, 0));
  EXPECT_TRUE(ShowsPiece(again, File::P1, 208, 0, 104, 90, 28, 80));
  // Up on row 0 changes no row, so nothing is redrawn.
  const Screen up_ignored = ScreenAfter(walk_or_row2 + " Up");
  EXPECT_TRUE(ShowsTable(up_ignored, kOrTable, 0));
  EXPECT_TRUE(ShowsPiece(up_ignored, File::P1, 208, 0, 104, 90, 28, 80));
  const Screen down = ScreenAfter(walk_or_row2 + " Down");
  EXPECT_TRUE(ShowsPiece(down, File::P1, 104, 0, 104, 90, 28, 80));
  // Coming back to row 0 is a change from row 1, so its own circuit at x = 0 is drawn at last.
  const Screen down_up = ScreenAfter(walk_or_row2 + " Down Up");
  EXPECT_TRUE(ShowsTable(down_up, kOrTable, 0));
  EXPECT_TRUE(ShowsPiece(down_up, File::P1, 0, 0, 104, 90, 28, 80));
}

}  // namespace
}  // namespace parta::logic::testing
