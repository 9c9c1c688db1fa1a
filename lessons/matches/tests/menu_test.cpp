/*
 * Runs the matches program on scripted keys and checks the pixels of its start screen and settings
 * menu. A helper turns a key list into one run and hands back the final snapshot; the tests then
 * probe that picture for captions, values, drawn matches and the highlighted row. Each case starts
 * a fresh program in its own temporary directory, so no state passes between runs. Results that
 * depend on who moves first are read from a baseline run with the same seed rather than assumed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "matches.h"
#include "parta/cp866.h"
#include "screen_probe.h"
#include "script.h"

namespace parta::matches {
namespace {

using testing::Keys;
using testing::ReadSnapshot;
using testing::Repeat;
using testing::RunProgram;
using testing::Screen;
using testing::ShowsText;
using testing::TempDir;

// Captions are padded to 14 characters. Drawn from x = 24 with 8-pixel glyphs they end before 24 +
// 14 * 8 = 136, left of the values at x = 144.
const char* const kItems[] = {" Всего спичек ", " За один ход  ", " Первый ход   ",
                              " И г р а      ", " В ы х о д    "};

// Top pixel row of a menu line: item 0 is at 128, item 4 at 176.
int Row(int item) { return 128 + 12 * item; }

// One-digit values get a leading space, so 5 is compared as " 5" and a digit left over from a
// wider number would show.
Cp866Text TwoDigits(int n) { return Cp866Text::FromBytes((n < 10 ? " " : "") + std::to_string(n)); }

// The screen at the end of the script (the snapshot taken when it runs out).
Screen ScreenAfter(const std::string& names, std::uint32_t seed = 1) {
  // The directory is removed with dir, so the snapshot has to be read before this function
  // returns.
  TempDir dir;
  RunProgram(program(), dir.path(), Keys(names + " snap:end"), seed);
  return ReadSnapshot(dir.path() / "end.pgm");
}

// Compares a rectangle, both corners included, with the one dx pixels to its right. The caller
// keeps x2 + dx inside the screen.
bool SamePixels(const Screen& s, int x1, int y1, int x2, int y2, int dx) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.at(x, y) != s.at(x + dx, y)) return false;
  return true;
}

// Probes one head pixel in each of the 20 places, at x = 42, 54, ... 270. It counts heads and
// would not notice a gap between them.
int MatchesShown(const Screen& s) {
  int n = 0;
  for (int i = 0; i < 20; ++i) n += s.at(40 + 12 * i + 2, 20) == 2;
  return n;
}

::testing::AssertionResult MenuSelects(const Screen& s, int selected) {
  // The selected item must show with the colour pair 0, 2 and the others with 1, 0, so a second
  // highlighted row fails as well. The first mismatch ends the loop and is reported with its item
  // number.
  for (int item = 0; item < 5; ++item) {
    const bool on = item == selected;
    auto r = ShowsText(s, 24, Row(item), to_cp866(kItems[item]), on ? 0 : 1, on ? 2 : 0);
    if (!r) return r << " (item " << item << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST(MatchesStart, ShowsBorderMatchesSettingsAndMenu) {
  const Screen s = ScreenAfter("");
  ASSERT_EQ(s.width, 320);
  // With pixel values from 0 to 3, a sum of 9 means that the left, right and top samples are all
  // 3. Distance 2, checked next, is the gap between the two border lines.
  for (int d : {0, 1, 3, 4}) EXPECT_EQ(s.at(d, 100) + s.at(319 - d, 100) + s.at(160, d), 9) << d;
  EXPECT_EQ(s.at(2, 100), 0);

  EXPECT_EQ(MatchesShown(s), 15);
  // Every match is the same picture: a red head over a yellow stick, an empty last row.
  EXPECT_EQ(s.at(42, 20), 2);
  EXPECT_EQ(s.at(43, 50), 3);
  for (int x = 40; x < 52; ++x) EXPECT_EQ(s.at(x, 79), 0);
  // Match i lies 12 * i pixels right of match 0, so the last comparison, i = 14, shifts by 168.
  for (int i = 1; i < 15; ++i) EXPECT_TRUE(SamePixels(s, 40, 20, 51, 79, 12 * i)) << i;
  // Places 16 to 20 must be blank. ASSERT stops at the first stray pixel instead of reporting
  // thousands.
  for (int y = 20; y < 80; ++y)
    for (int x = 40 + 12 * 15; x < 40 + 12 * 20; ++x) ASSERT_EQ(s.at(x, y), 0);

  EXPECT_TRUE(MenuSelects(s, 0));
  EXPECT_TRUE(ShowsText(s, 144, Row(0), "15", 1, 0));
  EXPECT_TRUE(ShowsText(s, 144, Row(1), "12", 1, 0));
  // The seed decides the first mover, so either word is accepted here.
  EXPECT_TRUE(ShowsText(s, 144, Row(2), "МОЙ"_cp, 1, 0) ||
              ShowsText(s, 144, Row(2), "ВАШ"_cp, 1, 0));
}

// Each seed is run twice and must give the same mover. Over the 12 seeds both answers must turn
// up, which a constant choice would fail.
TEST(MatchesStart, FirstMoverIsDrawnFromTheSeed) {
  std::set<bool> computer_first;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const bool mine = ShowsText(ScreenAfter("", seed), 144, Row(2), "МОЙ"_cp, 1, 0);
    EXPECT_EQ(ShowsText(ScreenAfter("", seed), 144, Row(2), "МОЙ"_cp, 1, 0), mine) << seed;
    computer_first.insert(mine);
  }
  EXPECT_EQ(computer_first.size(), 2u);
}

struct SettingsCase {
  std::string keys;
  int total, per_move, cursor;
};

// GoogleTest finds this by argument type and prints the key script as the name of a failing case.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class MatchesSettings : public ::testing::TestWithParam<SettingsCase> {};

// The total is checked twice, as a number and as drawn matches, so the two cannot drift apart
// unnoticed.
TEST_P(MatchesSettings, EditorsStepTheirValuesCyclically) {
  const SettingsCase& c = GetParam();
  const Screen s = ScreenAfter(c.keys);
  EXPECT_TRUE(ShowsText(s, 144, Row(0), TwoDigits(c.total), 1, 0)) << "total";
  EXPECT_EQ(MatchesShown(s), c.total);
  EXPECT_TRUE(ShowsText(s, 144, Row(1), TwoDigits(c.per_move), 1, 0)) << "per move";
  EXPECT_TRUE(MenuSelects(s, c.cursor));
}

// Cases append key names directly to this string, so Repeat has to end its result with a space.
const std::string kTo20 = Repeat("Right", 5);  // 15 -> 20 in the total editor

// Two traces: kTo20 + "Right Enter" goes 15 to 20, wraps to 5, and leaving sets per-move to 5 - 3
// = 2. In kTo20 + "Enter Up Right" per-move became 17 on leaving at 20 and stays 17 beside a total
// of 5, because the total editor is entered again but not left.
INSTANTIATE_TEST_SUITE_P(
    Edits, MatchesSettings,
    ::testing::Values(
        // The total editor: one step on entry, then Left / Right, 5 and 20 wrapping.
        SettingsCase{"Right", 16, 12, 0}, SettingsCase{"Left", 14, 12, 0},
        SettingsCase{kTo20, 20, 12, 0}, SettingsCase{kTo20 + "Right", 5, 12, 0},
        SettingsCase{kTo20 + "Right Left", 20, 12, 0},
        SettingsCase{kTo20 + "Right F1 Space", 5, 12, 0},
        // Leaving it restarts the per-move editor at total - 3.
        SettingsCase{kTo20 + "Right Enter", 5, 2, 1}, SettingsCase{kTo20 + "Esc", 20, 17, 1},
        SettingsCase{"Right Up", 16, 13, 1}, SettingsCase{kTo20 + "Down Up", 20, 17, 0},
        SettingsCase{kTo20 + "Enter Up Right", 5, 17, 0}, SettingsCase{"Left Down Down", 14, 11, 2},
        // The per-move editor: Right gives 1, Left the maximum - 1, then 1 and m wrap.
        SettingsCase{"Down Right", 15, 1, 1}, SettingsCase{"Down Left", 15, 11, 1},
        SettingsCase{"Down Right Left", 15, 12, 1}, SettingsCase{"Down Left Right Right", 15, 1, 1},
        SettingsCase{"Down Left Left Left Left Enter", 15, 8, 1},
        SettingsCase{"Down Left Left Left Left Left Enter Right", 15, 1, 1},
        SettingsCase{"Down Left Left Left Left Left Enter Left", 15, 11, 1},
        SettingsCase{"Down Left Esc Up", 15, 11, 0}, SettingsCase{"Down Right Up", 15, 1, 0},
        SettingsCase{"Down Right Down", 15, 1, 2}, SettingsCase{kTo20 + "Enter Left", 20, 16, 1},
        // Keys the menu ignores.
        SettingsCase{"Enter Esc Tab Down Enter Esc", 15, 12, 1},
        SettingsCase{"Down Down Down Left Right Down Left Right", 15, 12, 4},
        SettingsCase{"Up", 15, 12, 4}, SettingsCase{Repeat("Down", 5), 15, 12, 0}));

// The baseline run tells which word the default seed gives. One toggle by any of the three keys
// must show the other word, and two toggles the first one again.
TEST(MatchesSettings, FirstMoverToggles) {
  const bool mine = ShowsText(ScreenAfter(""), 144, Row(2), "МОЙ"_cp, 1, 0);
  const Cp866Text other = mine ? "ВАШ"_cp : "МОЙ"_cp;
  for (const char* keys : {"Down Down Enter", "Down Down Right", "Down Down Left"})
    EXPECT_TRUE(ShowsText(ScreenAfter(keys), 144, Row(2), other, 1, 0)) << keys;
  const Cp866Text same = mine ? "МОЙ"_cp : "ВАШ"_cp;
  EXPECT_TRUE(ShowsText(ScreenAfter("Down Down Enter Right"), 144, Row(2), same, 1, 0));
}

// Both scripts reach item 4, one by four steps down, the other by wrapping up from item 0. The
// final frame must no longer be in graphics mode.
TEST(MatchesExit, ExitItemEndsWithCodeZero) {
  for (const char* keys : {"Down Down Down Down Enter", "Up Enter"}) {
    TempDir dir;
    const RunResult r = RunProgram(program(), dir.path(), Keys(keys));
    EXPECT_EQ(r.exit_code, 0) << keys;
    EXPECT_FALSE(r.frame.graphics) << keys;
  }
}

}  // namespace
}  // namespace parta::matches
