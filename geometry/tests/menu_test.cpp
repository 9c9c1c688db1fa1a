/*
 * Drives the main menu with scripted keys and reads the outcome from the last text frame. Each Run
 * starts a new session, so the highlight begins on item 1 and the keys count from there. The
 * selected item is recognised by colour alone: at column 13 of row 2 * i + 4, item i is black on
 * blue when selected and green on black when not.
 */
#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace parta::geometry::testing {
namespace {

using MainMenu = GeometryTest;

TEST_F(MainMenu, FirstScreenHasTheSevenItemsWithTheFirstHighlighted) {
  const RunResult r = Run("");
  const Frame& f = r.frame;
  EXPECT_EQ(f.text_cols, 40);
  EXPECT_EQ(text_at(f, 2, 2, 9), "\"ПОСТРОН\"");
  EXPECT_EQ(AttrAt(f, 2, 2), kGreenOnBlack);
  EXPECT_EQ(text_at(f, 9, 4, 24), "╔══════════════════════╗");
  EXPECT_EQ(text_at(f, 9, 12, 1), "║");
  EXPECT_EQ(text_at(f, 32, 19, 1), "║");
  EXPECT_EQ(text_at(f, 9, 20, 24), "╚══════════════════════╝");
  EXPECT_EQ(AttrAt(f, 9, 4), kBlueOnBlack);
  const char* items[] = {"РЕДАКТИРОВАНИЕ", "ЗАГРУЗКА", "СОХРАНЕНИЕ", "ПЕЧАТЬ",
                         "ИСПОЛНЕНИЕ",     "ОЧИСТКА",  "ВЫХОД"};
  // Items stand on every second row: item 1 on row 6, item 7 on row 18.
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const std::string text = items[i - 1];
    // The length is taken after conversion, because a Cyrillic letter is two bytes in UTF-8 but
    // one cell on the screen.
    EXPECT_EQ(text_at(f, 14, 2 * i + 4, static_cast<int>(to_cp866(text).size())), text);
    const int attr = i == 1 ? kBlackOnBlue : kGreenOnBlack;
    EXPECT_EQ(AttrAt(f, 13, 2 * i + 4), attr);
    EXPECT_EQ(AttrAt(f, 28, 2 * i + 4), attr);  // the bar is 16 columns wide
    EXPECT_NE(AttrAt(f, 29, 2 * i + 4), kBlackOnBlue);
  }
  EXPECT_EQ(f.cursor_start, 0);
  EXPECT_EQ(f.cursor_end, 0);
}

TEST_F(MainMenu, UpAndDownWrapAndOtherKeysAreIgnored) {
  struct Case {
    const char* keys;
    int selected;
  };
  // Up from item 1 lands on 7, so "Up Down Down" passes 7 and 1 and ends on 2.
  for (const Case c : {Case{"Up", 7}, Case{"Up Down", 1}, Case{"Down Down Down", 4},
                       Case{"Up Down Down", 2}, Case{"F1 \"x\" Left Esc Home", 1}}) {
    SCOPED_TRACE(c.keys);
    const Frame f = Run(c.keys).frame;
    for (int i = 1; i <= 7; ++i)
      EXPECT_EQ(AttrAt(f, 13, 2 * i + 4), i == c.selected ? kBlackOnBlue : kGreenOnBlack) << i;
  }
}

TEST_F(MainMenu, ExitItemEndsInEightyColumns) {
  const RunResult r = Run(kLeave);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.frame.text_cols, 80);
  EXPECT_EQ(r.frame.cursor_start, 6);
  EXPECT_EQ(r.frame.cursor_end, 7);
}

// After loading and clearing the menu comes back on item 1; after the
// others it stays where it was.
TEST_F(MainMenu, SelectionAfterEachAction) {
  WriteProgram("P.PSN", {"A = точка (1, 2)"});
  struct Case {
    const char* name;
    std::string keys;
    int selected;
  };
  // "Up Up" reaches item 6 by way of 7, and the second Enter confirms the clearing.
  for (const Case& c :
       {Case{"load", LoadKeys("P"), 1}, Case{"save", "Down Down Enter \"Q\" Enter", 3},
        Case{"print", "Down Down Down Enter", 4}, Case{"clear", "Up Up Enter Enter", 1},
        Case{"edit", "Enter Esc", 1}}) {
    SCOPED_TRACE(c.name);
    const Frame f = Run(c.keys).frame;
    for (int i = 1; i <= 7; ++i)
      EXPECT_EQ(AttrAt(f, 13, 2 * i + 4), i == c.selected ? kBlackOnBlue : kGreenOnBlack) << i;
  }
}

}  // namespace
}  // namespace parta::geometry::testing
