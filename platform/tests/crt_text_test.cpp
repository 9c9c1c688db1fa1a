/*
 * Runs short programs that write to the text screen and checks the final frame they leave. What
 * can be asked only during a run, such as the cursor position or the current attribute, is carried
 * out through a shared vector that must be cleared or assigned anew by each test using it. Frame
 * cells count from 0, while the crt calls count from 1, so column 11 is index 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using namespace crt;
using testing::row_text;
using testing::TempDir;

Frame run_screen(ProgramMain main) {
  TempDir dir;
  return testing::RunBody(dir.path(), "", main).frame;
}

std::vector<int> g_seen;  // values a test program reports back

TEST(CrtText, StartsBlankWithGreyOnBlackAndTheTypingCursor) {
  const Frame f = run_screen([] {});
  EXPECT_FALSE(f.graphics);
  EXPECT_EQ(f.text_cols, 80);
  EXPECT_EQ(f.cell(79, 24).ch, ' ');
  EXPECT_EQ(f.cell(79, 24).attr, 0x07);
  EXPECT_EQ(f.cursor_start, 6);
  EXPECT_EQ(f.cursor_end, 7);
}

TEST(CrtText, WindowClipsOutputAndCountsPositionsFromItsCorner) {
  g_seen.clear();
  const Frame f = run_screen([] {
    Window(11, 3, 15, 5);  // 5 x 3
    // "abcde" fills the first row and "fg" starts the second, leaving the cursor at column 3, row
    // 2. The ignored calls below must not move it, so 'h' lands right after 'g'.
    Write("abcdefg");      // wraps to the window's next row
    g_seen = {WhereX(), WhereY()};
    GotoXY(6, 1);  // outside: ignored
    GotoXY(1, 4);  // outside: ignored
    g_seen.push_back(WhereX());
    Window(0, 1, 10, 10);  // invalid: ignored
    Window(70, 1, 81, 2);  // invalid: ignored
    Write("h");
  });
  EXPECT_EQ(g_seen, (std::vector<int>{3, 2, 3}));
  // Seven characters from index 9 cover the five window columns and one on either side, so a spill
  // would show.
  EXPECT_EQ(row_text(f, 2).substr(9, 7), " abcde ");
  EXPECT_EQ(row_text(f, 3).substr(9, 7), " fgh   ");
}

TEST(CrtText, WritingPastTheLastCellScrollsOnlyTheWindow) {
  const Frame f = run_screen([] {
    GotoXY(1, 1);
    Write("top");
    Window(2, 2, 4, 3);
    TextBackground(1);
    // The window is 3 x 2: "abc" and "def" fill it, the scroll drops "abc", and 'X' starts the
    // fresh bottom row.
    Write("abcdefX");  // fills both rows, then 'X' after a scroll
  });
  EXPECT_EQ(row_text(f, 0).substr(0, 5), "top  ");
  EXPECT_EQ(row_text(f, 1).substr(0, 5), " def ");
  EXPECT_EQ(row_text(f, 2).substr(0, 5), " X   ");
  EXPECT_EQ(f.cell(2, 2).attr, 0x17);  // the new line in the current colours
  EXPECT_EQ(f.cell(0, 2).attr, 0x07);  // outside the window untouched
}

TEST(CrtText, WritingTheWindowsLastCellScrollsAtOnce) {
  g_seen.clear();
  const Frame f = run_screen([] {
    Window(1, 1, 3, 2);
    // The scroll comes with 'f' itself and does not wait for a seventh character, hence the blank
    // bottom row and the cursor at its start.
    Write("abcdef");
    g_seen = {WhereX(), WhereY()};
  });
  EXPECT_EQ(g_seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(row_text(f, 0).substr(0, 3), "def");
  EXPECT_EQ(row_text(f, 1).substr(0, 3), "   ");
}

TEST(CrtText, ControlCodesMoveTheCursor) {
  const Frame f = run_screen([] {
    Window(5, 1, 20, 5);
    // The cursor goes from column 4 back to 2, so 'X' replaces 'b'. Six more steps back stop at
    // column 1, where 'Y' replaces 'a', giving "YXc".
    Write("abc\b\bX");       // back two without erasing
    Write("\b\b\b\b\b\bY");  // not past the window's left edge
    Write("\r\nline2\rL");   // CR to column 1, LF down
    Write("\x07");           // bell: nothing written
  });
  EXPECT_EQ(row_text(f, 0).substr(4, 4), "YXc ");
  EXPECT_EQ(row_text(f, 1).substr(4, 6), "Line2 ");
  // Window column 2 is screen column 6, index 5.
  EXPECT_EQ(f.cursor_x, 5);
  EXPECT_EQ(f.cursor_y, 1);
}

TEST(CrtText, WidthPadsOnTheLeftAndWriteLnEndsTheLine) {
  const Frame f = run_screen([] {
    Write("42", 5);
    // A width below the text's length cuts nothing off.
    Write("toolong", 3);
    WriteLn("!");
    WriteChar('z');
  });
  EXPECT_EQ(row_text(f, 0).substr(0, 14), "   42toolong! ");
  EXPECT_EQ(row_text(f, 1).substr(0, 2), "z ");
}

TEST(CrtText, ClearingUsesTheCurrentBackground) {
  const Frame f = run_screen([] {
    Write("0123456789");
    Window(1, 1, 8, 3);
    GotoXY(4, 1);
    TextBackground(4);
    // Blanks columns 4 to 8, so "012" and "89" stay. The blanks get 0x47: background 4, foreground
    // 7.
    ClrEol();  // to the window's right edge only
    Window(1, 5, 80, 6);
    TextBackground(2);
    ClrScr();
  });
  EXPECT_EQ(row_text(f, 0).substr(0, 10), "012     89");
  EXPECT_EQ(f.cell(3, 0).attr, 0x47);
  EXPECT_EQ(f.cell(8, 0).attr, 0x07);
  EXPECT_EQ(f.cell(79, 5).attr, 0x27);
  EXPECT_EQ(f.cell(0, 6).attr, 0x07);
  EXPECT_EQ(f.cursor_y, 4);  // ClrScr homes the cursor
}

TEST(CrtText, ColoursBlinkLowAndNormalVideo) {
  g_seen.clear();
  run_screen([] {
    TextBackground(4);
    TextColor(143);  // blinking white
    g_seen.push_back(TextAttr());
    TextBackground(9);  // only 0-7: blue
    g_seen.push_back(TextAttr());
    TextColor(14);
    LowVideo();
    g_seen.push_back(TextAttr());
    NormVideo();
    g_seen.push_back(TextAttr());
    SetTextAttr(0x1F);
    g_seen.push_back(TextAttr());
  });
  // 143 is 128 + 15: blink and colour 15 over background 4 make 0xCF. Background 9 is cut to 1 and
  // keeps the blink, 0x9F. Colour 14 ends the blink, and LowVideo takes 8 off it, 0x16.
  EXPECT_EQ(g_seen, (std::vector<int>{0xCF, 0x9F, 0x16, 0x07, 0x1F}));
}

TEST(CrtText, TextBlocksRoundTripAtAbsolutePositions) {
  g_seen.clear();
  const Frame f = run_screen([] {
    GotoXY(3, 2);
    TextColor(143);
    Write("ab");
    Window(30, 10, 40, 20);  // blocks ignore the window
    // Two columns by two rows at two bytes a cell, character then attribute, row by row: 8 bytes.
    std::vector<std::uint8_t> saved(TextBlockSize(3, 2, 4, 3));
    GetTextBlock(3, 2, 4, 3, saved.data());
    for (std::uint8_t b : saved) g_seen.push_back(b);
    g_seen.push_back(static_cast<int>(TextBlockSize(0, 1, 4, 3)));  // off screen
    PutTextBlock(10, 24, 11, 25, saved.data());
  });
  EXPECT_EQ(g_seen, (std::vector<int>{'a', 0x8F, 'b', 0x8F, ' ', 0x07, ' ', 0x07, 0}));
  EXPECT_EQ(f.cell(9, 23).ch, 'a');
  EXPECT_EQ(f.cell(10, 23).attr, 0x8F);
  EXPECT_EQ(f.cell(9, 24).attr, 0x07);
}

TEST(CrtText, TextModeSetsColumnsAndResetsWindowAndScreen) {
  g_seen.clear();
  const Frame f = run_screen([] {
    Window(5, 5, 10, 10);
    Write("x");
    TextMode(C40);
    // Forty digits fill the first row and 'y' wraps. The old window, six columns wide, would have
    // wrapped far sooner.
    Write("1234567890123456789012345678901234567890y");
    g_seen = {WhereX(), WhereY()};
    SetCursorShape(0, 0);
  });
  EXPECT_EQ(f.text_cols, 40);
  EXPECT_EQ(g_seen, (std::vector<int>{2, 2}));
  EXPECT_EQ(f.cell(0, 1).ch, 'y');
  EXPECT_EQ(f.cell(4, 4).ch, ' ');
  EXPECT_EQ(f.cursor_start, 0);
  EXPECT_EQ(f.cursor_end, 0);
}

TEST(CrtText, EveryChangeBumpsTheFrameVersion) {
  g_seen.clear();
  const Frame f = run_screen([] {});
  const Frame g = run_screen([] {
    Write("a");
    GotoXY(5, 5);
  });
  // At least two more, one for each call; further bumps are allowed.
  EXPECT_GE(g.version, f.version + 2);
}

}  // namespace
}  // namespace parta
