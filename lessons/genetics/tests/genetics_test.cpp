/*
 * Plays the lesson through scripts of keys and compares the pixels of screens saved on the way. A
 * snap: word in a script names a screen, which run.snap then fetches. The helpers build on each
 * other: ShowsTable goes through ShowsCell, which checks the text and then the picture with
 * ShowsPictureOf. Patterns, positions and colours are written out here again instead of being
 * taken from the lesson's headers, so a change on one side alone makes a test fail.
 */
#include "genetics.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "parta/cp866.h"
#include "parta/testing/case_name.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/key_scripts.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/text_screen.h"

namespace parta::genetics {
namespace {

using parta::testing::Screen;
using parta::testing::ScriptedRun;
using parta::testing::ShowsText;

// The pictures as the lesson shows them ('3' is the colour of the organism).
const std::array<const char*, 16> kSmooth = {
    "................", "................", ".....333333.....", "...3333333333...",
    "..333333333333..", ".33333333333333.", "3333333333333333", "3333333333333333",
    "3333333333333333", "3333333333333333", "3333333333333333", ".33333333333333.",
    "..333333333333..", "...3333333333...", ".....333333.....", "................"};
// The smooth disc with some of its pixels left at 0; no pixel is lit here that is dark there.
const std::array<const char*, 16> kWrinkled = {
    "................", "................", ".....33333......", "...333.333333...",
    "..33333.3.3.33..", ".33.33.333.33.3.", "3333.3333.3.3333", "33333333.333.3.3",
    "33.33.3333333333", "3.3333..33.333.3", "333.333333333.33", ".333.333.3.3333.",
    "..333333.33.33..", "...3333333333...", ".....333333.....", "................"};
const std::array<const char*, 8> kMarker = {"22222222", "22222222", "22222...", "222222..",
                                            "22.2222.", "22..2222", "22...222", "......2."};

// The picture of a genotype by its text: brown with an A, green without;
// smooth with a B, wrinkled without.
::testing::AssertionResult ShowsPictureOf(const Screen& s, int x, int y, const std::string& text) {
  const bool brown = text.find('A') != std::string::npos;
  const bool smooth = text.find('B') != std::string::npos;
  const auto& rows = smooth ? kSmooth : kWrinkled;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      // The dots are compared too, as 0, so a stray pixel around the disc fails as well as a
      // missing one inside it.
      const int expected = rows[static_cast<std::size_t>(r)][c] == '.' ? 0 : brown ? 3 : 1;
      if (s.at(x + c, y + r) != expected)
        return ::testing::AssertionFailure()
               << text << ": pixel (" << x + c << ", " << y + r << ") is " << s.at(x + c, y + r);
    }
  return ::testing::AssertionSuccess();
}

// A table cell: the genotype in green on black, its picture under it.
::testing::AssertionResult ShowsCell(const Screen& s, int row, int column,
                                     const std::string& text) {
  // Cell (3, 3) has its text at (136, 152) and its picture at (144, 160).
  const int x = 16 + 40 * column, y = 32 + 40 * row;
  if (!ShowsText(s, x, y, Cp866View::FromBytes(text), 1, 0))
    return ::testing::AssertionFailure() << "cell " << row << ", " << column << " is not " << text;
  return ShowsPictureOf(s, x + 8, y + 8, text);
}

// The table row by row, cells separated by blanks.
::testing::AssertionResult ShowsTable(const Screen& s, const std::vector<std::string>& rows) {
  // The rows are indexed directly, so the caller must pass at least four.
  for (int i = 0; i < 4; ++i) {
    std::istringstream in(rows[static_cast<std::size_t>(i)]);
    std::string text;
    // The stream splits the row at blanks and its words decide how many cells are compared, so a
    // full check needs four. The first wrong cell is returned with its own message.
    for (int j = 0; in >> text; ++j)
      if (auto r = ShowsCell(s, i, j, text); !r) return r;
  }
  return ::testing::AssertionSuccess();
}

// Parent 0 (left) or 1 (right): genotype and picture.
::testing::AssertionResult ShowsParent(const Screen& s, int parent, const std::string& text) {
  if (!ShowsText(s, parent == 0 ? 16 : 136, 8, Cp866View::FromBytes(text), 1, 0))
    return ::testing::AssertionFailure() << "parent " << parent << " is not " << text;
  return ShowsPictureOf(s, parent == 0 ? 64 : 104, 0, text);
}

// The marker's cell: the marker XOR the black beside the picture, or black.
bool ShowsMarker(const Screen& s, int row, int column, bool shown = true) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // With shown false all 64 pixels must be 0, so even one pixel left behind fails.
      const int expected = shown && kMarker[static_cast<std::size_t>(r)][c] == '2' ? 2 : 0;
      // In cell (0, 0) the marker starts at (40, 56), just past the picture's last column 39 and
      // last row 55, so the two do not overlap.
      if (s.at(40 + 40 * column + c, 56 + 40 * row + r) != expected) return false;
    }
  return true;
}

// Each exact marker adds 1; a partly drawn one counts as none.
int MarkersShown(const Screen& s) {
  int n = 0;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) n += ShowsMarker(s, row, column);
  return n;
}

const char* const kItems[] = {" Сброс  ", " Работа ", " Выход  "};

::testing::AssertionResult ShowsMenu(const Screen& s, int current) {
  for (int i = 0; i < 3; ++i) {
    const bool on = i == current;
    // The current item swaps the two colours. The other items are checked as well, so a highlight
    // left on an old item fails.
    if (!ShowsText(s, 20 + 80 * i, 190, to_cp866(kItems[i]), on ? 1 : 2, on ? 2 : 1))
      return ::testing::AssertionFailure() << "item " << i;
  }
  return ::testing::AssertionSuccess();
}

const std::vector<std::string> kHybridCross = {"AABB AABb AaBB AaBb", "AABb AAbb AaBb Aabb",
                                               "AaBB AaBb aaBB aaBb", "AaBb Aabb aaBb aabb"};

// It relies on the menu starting at item 0: Right moves to item 1 and Enter begins the choosing.
// The blank at the end lets more keys be appended.
const std::string kWork = "Right Enter ";  // from the first item

// The table at the start is not the cross of the two parents shown above it, which would be AaBb
// in every cell, but that of two AaBb hybrids.
TEST(GeneticsScreen, StartShowsTheParentsAndTheCrossOfTwoHybrids) {
  ScriptedRun run(program(), "snap:start");
  const Screen s = run.snap("start");
  // A wrong width ends the test here, since the pixel positions below would mean nothing.
  ASSERT_EQ(s.width, 320);
  EXPECT_TRUE(ShowsParent(s, 0, "AABB"));
  EXPECT_TRUE(ShowsParent(s, 1, "aabb"));
  EXPECT_TRUE(ShowsTable(s, kHybridCross));
  EXPECT_TRUE(ShowsMenu(s, 0));
  EXPECT_EQ(MarkersShown(s), 0);
}

// Counts the 9 : 3 : 3 : 1 ratio from pixels alone, without reading the texts. Three quarters of
// the offspring have an A and three quarters a B, so 16 * 3/4 * 3/4 = 9 show both.
TEST(GeneticsScreen, NineSmoothBrownThreeWrinkledBrownThreeSmoothGreenOneWrinkledGreen) {
  ScriptedRun run(program(), "snap:start");
  const Screen s = run.snap("start");
  std::map<std::pair<int, int>, int> looks;  // (colour, lit pixel of row 3 column 6) -> cells
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const int x = 24 + 40 * j, y = 40 + 40 * i;
      // Row 8, column 8 is lit in both patterns and so gives the colour; the second pixel gives
      // the surface.
      ++looks[{s.at(x + 8, y + 8), s.at(x + 6, y + 3)}];  // the wrinkled disc has a hole there
    }
  // The extra parentheses keep the comma of the key from splitting the macro's arguments. A look
  // that never appeared reads as 0.
  EXPECT_EQ((looks[{3, 3}]), 9);
  EXPECT_EQ((looks[{3, 0}]), 3);
  EXPECT_EQ((looks[{1, 1}]), 3);
  EXPECT_EQ((looks[{1, 0}]), 1);
}

TEST(GeneticsMenu, MovesWithoutWrappingAndOtherKeysAreIgnored) {
  // Left at item 0 does nothing, and of three Rights the third does nothing at item 2. After the
  // ignored keys Left goes to 1, and the last Right and Enter take the exit item.
  ScriptedRun run(program(),
                  "Left snap:first Right Right Right snap:last \"x\" Esc Up snap:still Left "
                  "snap:middle Right Enter");
  EXPECT_TRUE(ShowsMenu(run.snap("first"), 0));
  EXPECT_TRUE(ShowsMenu(run.snap("last"), 2));
  EXPECT_TRUE(ShowsMenu(run.snap("still"), 2));
  EXPECT_TRUE(ShowsMenu(run.snap("middle"), 1));
  EXPECT_EQ(run.result.exit_code, 0);
  EXPECT_FALSE(run.result.frame.graphics) << "the exit item leaves graphics";
}

TEST(GeneticsChoice, TheMarkerMovesWithinTheTableAndLeavesNoTrace) {
  // Left and Up at (0, 0) stay there and Right gives (0, 1). Four more Rights and four Downs are
  // more than the table has room for, so the marker stops at (3, 3).
  ScriptedRun run(program(),
                  kWork + "snap:first Left Up snap:corner Right snap:next " +
                      "Right Right Right Right Down Down Down Down snap:far Esc snap:menu");
  EXPECT_TRUE(ShowsMarker(run.snap("first"), 0, 0));
  EXPECT_TRUE(ShowsMarker(run.snap("corner"), 0, 0));
  EXPECT_TRUE(ShowsMarker(run.snap("next"), 0, 1));
  EXPECT_TRUE(ShowsMarker(run.snap("far"), 3, 3));
  // Exactly one marker means that each move also removed the one before it.
  for (const char* name : {"first", "corner", "next", "far"})
    EXPECT_EQ(MarkersShown(run.snap(name)), 1) << name;
  const Screen menu = run.snap("menu");
  EXPECT_TRUE(ShowsMarker(menu, 3, 3, false)) << "Esc takes the marker away";
  EXPECT_TRUE(ShowsTable(menu, kHybridCross)) << "pictures and texts untouched by the marker";
  EXPECT_TRUE(ShowsMenu(menu, 1));
}

// The expected parents are those on the screen after the keys, and the table is their cross.
struct ChoiceCase {
  const char* name;
  std::string keys;  // in the choosing, marker on the first cell
  std::string first, second;
  std::vector<std::string> table;
};

PARTA_PRINTS_FIELDS(ChoiceCase)

class GeneticsCross : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(GeneticsCross, TwoChosenOffspringAreCrossed) {
  const ChoiceCase& c = GetParam();
  ScriptedRun run(program(), kWork + c.keys + " snap:crossed");
  const Screen s = run.snap("crossed");
  EXPECT_TRUE(ShowsParent(s, 0, c.first));
  EXPECT_TRUE(ShowsParent(s, 1, c.second));
  EXPECT_TRUE(ShowsTable(s, c.table));
  EXPECT_TRUE(ShowsMarker(s, 0, 0)) << "a new round begins on the first cell";
  EXPECT_EQ(MarkersShown(s), 1);
}

// The keys start from the hybrid table: Right is AABb at (0, 1), and two Downs and two Rights more
// lead to aaBb at (2, 3). The marker stays put after a first choice, so a second Enter takes the
// same cell again. After a second choice it is back at (0, 0), so in SecondGeneration the last two
// Enters pick AaBb twice from a table of nothing but AaBb.
INSTANTIATE_TEST_SUITE_P(
    Parents, GeneticsCross,
    ::testing::Values(ChoiceCase{"DominantAndRecessive",
                                 "Enter Down Down Down Right Right Right Enter", "AABB", "aabb",
                                 std::vector<std::string>(4, "AaBb AaBb AaBb AaBb")},
                      ChoiceCase{"OneHeterozygousGeneEach",
                                 "Right Enter Down Down Right Right Enter",
                                 "AABb",
                                 "aaBb",
                                 {"AaBB AaBb AaBB AaBb", "AaBb Aabb AaBb Aabb",
                                  "AaBB AaBb AaBB AaBb", "AaBb Aabb AaBb Aabb"}},
                      ChoiceCase{"SameCellTwice",
                                 "Right Enter Enter",
                                 "AABb",
                                 "AABb",
                                 {"AABB AABb AABB AABb", "AABb AAbb AABb AAbb",
                                  "AABB AABb AABB AABb", "AABb AAbb AABb AAbb"}},
                      // The second round crosses offspring of the first.
                      ChoiceCase{"SecondGeneration",
                                 "Enter Down Down Down Right Right Right Enter Enter Enter",
                                 "AaBb",
                                 "AaBb",
                                 {"AABB AABb AaBB AaBb", "AABb AAbb AaBb Aabb",
                                  "AaBB AaBb aaBB aaBb", "AaBb Aabb aaBb aabb"}}),
    parta::testing::CaseName{});

// Cell (2, 2) is aaBB. One choice replaces the left parent at once, while the right parent and the
// table wait for the second.
TEST(GeneticsChoice, EscAfterOneChoiceKeepsItAndTheTable) {
  ScriptedRun run(program(), kWork + "Down Down Right Right Enter Esc snap:menu Enter snap:again");
  const Screen menu = run.snap("menu");
  EXPECT_TRUE(ShowsParent(menu, 0, "aaBB"));
  EXPECT_TRUE(ShowsParent(menu, 1, "aabb"));
  EXPECT_TRUE(ShowsTable(menu, kHybridCross));
  EXPECT_TRUE(ShowsMenu(menu, 1));
  EXPECT_EQ(MarkersShown(menu), 0);
  // Choosing again starts over: this first choice is the left parent again.
  EXPECT_TRUE(ShowsMarker(run.snap("again"), 0, 0));
}

TEST(GeneticsChoice, ASecondRoundAfterEscStartsWithTheFirstParent) {
  // The first round picks AABb at (0, 1) and is left by Esc. The next starts at (0, 0), and Down
  // leads to (1, 0), also AABb, which the last two Enters take for both parents. Had the first
  // choice still counted, the first of these would have completed the cross and the last begun
  // another round.
  ScriptedRun run(program(), kWork + "Right Enter Esc Enter Down Enter Enter snap:crossed");
  const Screen s = run.snap("crossed");
  EXPECT_TRUE(ShowsParent(s, 0, "AABb"));
  EXPECT_TRUE(ShowsParent(s, 1, "AABb"));
}

TEST(GeneticsMenu, ResetBringsBackTheFirstCross) {
  // The script first crosses AABb with aaBb, so that parents and table all differ from the start.
  // Esc returns to item 1, and Left and Enter then choose the reset.
  ScriptedRun run(program(),
                  kWork + "Right Enter Down Down Right Right Enter Esc Left Enter snap:reset");
  const Screen s = run.snap("reset");
  EXPECT_TRUE(ShowsParent(s, 0, "AABB"));
  EXPECT_TRUE(ShowsParent(s, 1, "aabb"));
  EXPECT_TRUE(ShowsTable(s, kHybridCross));
  EXPECT_TRUE(ShowsMenu(s, 0));
}

// The README's picture: the test cross of a double hybrid with the recessive
// parent, the marker moved on in the next round.
TEST(GeneticsScreen, ScreenshotScript) {
  // Three Rights reach AaBb at (0, 3) and three Downs aabb at (3, 3). The new round starts at (0,
  // 0), so Down and Right put the marker on (1, 1).
  ScriptedRun run(
      program(),
      "Right Enter Right Right Right Enter Down Down Down Enter Down Right snap:genetics Esc "
      "Right Enter");
  const Screen s = run.snap("genetics");
  EXPECT_TRUE(ShowsParent(s, 0, "AaBb"));
  EXPECT_TRUE(ShowsParent(s, 1, "aabb"));
  // The recessive parent gives only ab, so each row shows the hybrid's own gamete: AB, Ab, aB, ab.
  EXPECT_TRUE(ShowsTable(s, {"AaBb AaBb AaBb AaBb", "Aabb Aabb Aabb Aabb", "aaBb aaBb aaBb aaBb",
                             "aabb aabb aabb aabb"}));
  EXPECT_TRUE(ShowsMarker(s, 1, 1));
  EXPECT_EQ(run.result.exit_code, 0);
}

}  // namespace
}  // namespace parta::genetics
