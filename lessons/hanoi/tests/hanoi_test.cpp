/*
 * Types key scripts into the whole lesson, run headless, and compares its snapshots with a screen
 * computed pixel by pixel. The expected disks come from replaying a move list on a fresh stack
 * with AfterMoves; for a solution cut short, that list comes from running Solve again with a
 * counter in place of the keyboard. The scripts are joined from pieces that each assume a certain
 * menu item is current, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hanoi_screen.h"
#include "parta/cp866.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/text_screen.h"

namespace parta::hanoi::testing {
namespace {

const std::string kAuto = "Right Enter ";             // from item 0
const std::string kGame = "Right Right Enter ";       // from item 0
const std::string kDiskCount = "Enter ";              // item 0
// The menu wraps around: two steps left from item 1 go by way of item 0 to item 3.
const std::string kExitFromAuto = "Left Left Enter";  // item 1 to item 3
// No key for the whole solution: a key waiting between moves would be read.
const std::string kNoKeyWhileSolving = "poll:5000 ";

const char* const kItems[] = {"Д И С К И", " А В Т О ", " И Г Р А ", "В Ы Х О Д"};

// Menu item i in its normal look (black on green, red shadow) or highlighted.
::testing::AssertionResult ShowsItem(const Screen& s, int item, bool highlighted) {
  // The last argument is 8 because a menu bar reaches below the text, to y + 10; the row y + 8,
  // the last one compared, must therefore show the bar's colour and not black.
  return ShowsRaised(s, 80 * item + 2, 186, to_cp866(kItems[item]), 0, highlighted ? 1 : 2,
                     highlighted ? 2 : 1, 8);
}

TEST(HanoiScreen, StartShowsTheTitleNineDisksTheCounterAndTheMenu) {
  ScriptedRun run("snap:start");
  const Screen s = run.snap("start");
  ASSERT_EQ(s.width, 320);
  EXPECT_TRUE(ShowsRaised(s, 2, 10, "Х А Н О Й С К А Я   Б А Ш Н Я"_cp, 2, 3));
  EXPECT_TRUE(ShowsRaised(s, 2, 31, "Х О Д О В"_cp, 2, 3));
  EXPECT_TRUE(ShowsCounter(s, "   0"));
  EXPECT_TRUE(parta::testing::ShowsText(s, 47, 168, "1", 1, 0));
  EXPECT_TRUE(parta::testing::ShowsText(s, 158, 168, "2", 1, 0));
  EXPECT_TRUE(parta::testing::ShowsText(s, 267, 168, "3", 1, 0));
  EXPECT_TRUE(ShowsPegs(s, AfterMoves(9, {})));
  EXPECT_TRUE(ShowsItem(s, 0, true));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(ShowsItem(s, i, false)) << i;
}

TEST(HanoiMenu, ArrowsWrapAroundAndTheExitItemEndsWithCodeOne) {
  // From item 0, Left wraps to item 3 and Right wraps back to item 0, so both ends of the menu are
  // crossed before the last Left and Enter leave the program.
  ScriptedRun run("Left snap:last Right snap:first Left Enter");
  EXPECT_TRUE(ShowsItem(run.snap("last"), 3, true));
  EXPECT_TRUE(ShowsItem(run.snap("last"), 0, false));
  EXPECT_TRUE(ShowsItem(run.snap("first"), 0, true));
  EXPECT_TRUE(ShowsItem(run.snap("first"), 3, false));
  EXPECT_EQ(run.result.exit_code, 1);
  // The exit item closes graphics before it ends the program, so the final frame is a text screen.
  EXPECT_FALSE(run.result.frame.graphics);
}

TEST(HanoiMenu, OtherKeysAreIgnored) {
  ScriptedRun run("Esc \"x\" Up F1 snap:still Left Enter");
  EXPECT_TRUE(ShowsItem(run.snap("still"), 0, true));
  EXPECT_TRUE(ShowsPegs(run.snap("still"), AfterMoves(9, {})));
  EXPECT_EQ(run.result.exit_code, 1);
}

TEST(HanoiDiskCount, UpAndDownStayWithinThreeToNine) {
  // The count starts at nine, so the first Up must change nothing. Two Downs give seven; six more
  // would give one if the lower limit did not hold it at three.
  ScriptedRun run(kDiskCount + "Up snap:nine Down Down snap:seven " + Repeat("Down", 6) +
                  "snap:three Esc snap:menu");
  EXPECT_TRUE(ShowsPegs(run.snap("nine"), AfterMoves(9, {})));
  EXPECT_TRUE(ShowsPegs(run.snap("seven"), AfterMoves(7, {})));
  EXPECT_TRUE(ShowsPegs(run.snap("three"), AfterMoves(3, {})));
  EXPECT_TRUE(ShowsItem(run.snap("menu"), 0, true)) << "Esc goes back to the menu";
}

// A key that changes the count draws a new stack; at the ends nothing is drawn.
TEST(HanoiDiskCount, AtTheEndsNothingIsDrawnAgain) {
  // Uses the version of the final frame as a measure of how much was drawn. Every run leaves by
  // the same keys, so the menu's own drawing is equal on both sides of a comparison and only the
  // tested keys can make a difference.
  const auto drawing_calls = [](const std::string& keys) {
    ScriptedRun run(kDiskCount + keys + " Esc Left Enter");
    EXPECT_EQ(run.result.exit_code, 1) << keys;
    return run.result.frame.version;
  };
  EXPECT_EQ(drawing_calls("Up"), drawing_calls(""));
  EXPECT_GT(drawing_calls("Down"), drawing_calls(""));
  // Six Downs take nine disks to exactly three, so a seventh is the first one at the limit.
  const std::string three = Repeat("Down", 6);
  EXPECT_EQ(drawing_calls(three + "Down"), drawing_calls(three));
}

TEST(HanoiAuto, ThreeDisksInSevenMovesToTheRightPeg) {
  // The disk count is set to 9 - 6 = 3 first; Esc returns to item 0, where kAuto starts, and the
  // solution must use the count chosen there.
  ScriptedRun run(kDiskCount + Repeat("Down", 6) + "Esc " + kAuto + kNoKeyWhileSolving +
                  "snap:solved " + kExitFromAuto);
  const Screen s = run.snap("solved");
  EXPECT_TRUE(ShowsPegs(s, AfterMoves(3, SolutionMoves(3))));
  // The same end position written out by hand, disks 0, 1 and 2 on levels 11, 12 and 13 of peg 2,
  // so that the result does not rest on SolutionMoves alone. StackOnFirstPeg(0) serves as an empty
  // board.
  EXPECT_TRUE(ShowsPegs(s, {[] {
                              Towers t = StackOnFirstPeg(0);
                              for (int d = 0; d < 3; ++d) t.set(2, 11 + d, d);
                              return t;
                            }(),
                            {}}));
  EXPECT_TRUE(ShowsCounter(s, "   7"));
  EXPECT_TRUE(ShowsItem(s, 1, true)) << "back in the menu on the same item";
  EXPECT_EQ(run.alarms(), 0);
  EXPECT_EQ(run.result.exit_code, 1);
}

// Nine is the count the lesson starts with, and 2^9 - 1 = 511 moves.
TEST(HanoiAuto, NineDisksInFiveHundredElevenMoves) {
  ScriptedRun run(kAuto + kNoKeyWhileSolving + "snap:solved " + kExitFromAuto);
  const Screen s = run.snap("solved");
  EXPECT_TRUE(ShowsPegs(s, AfterMoves(9, SolutionMoves(9))));
  EXPECT_TRUE(ShowsCounter(s, " 511"));
}

TEST(HanoiAuto, StartsFromAFreshStackAfterAGame) {
  // The game is item 2, so one Left reaches the automatic solution. The disk moved in the game
  // must be back on the first peg before the solution begins.
  ScriptedRun run(kGame + "\"1\" \"2\" Esc Left " + "Enter " + kNoKeyWhileSolving + "snap:solved");
  EXPECT_TRUE(ShowsPegs(run.snap("solved"), AfterMoves(9, SolutionMoves(9))));
}

// The moves the solution makes when the keyboard poll at `call` is the first
// to see Esc (one poll at the start of every recursive call).
std::vector<Move> MovesBeforeEscAt(int call) {
  int calls = 0;
  // With call = 41 the first forty questions get a yes and the 41st a no; with call = 1 the very
  // first is refused and no move is made.
  auto keep_going = [&] { return ++calls < call; };
  std::vector<Move> made;
  auto record = [&made](int from, int to) { made.push_back({from, to}); };
  Solve(9, 0, 2, 1, keep_going, record);
  return made;
}

// A script that interrupts the solution, with the number of the poll at which Esc is read. The
// number has to agree with the keys: after "poll:40 Esc" it is 41.
struct EscCase {
  const char* name;
  std::string keys;  // typed once the solution started
  int esc_poll;      // the poll that sees Esc
};

PARTA_PRINTS_FIELDS(EscCase)

class HanoiAutoEsc : public ::testing::TestWithParam<EscCase> {};

TEST_P(HanoiAutoEsc, StopsAfterTheMoveUnderWayAndLeavesTheDisks) {
  const EscCase& c = GetParam();
  ScriptedRun run(kAuto + c.keys + " snap:stopped " + kExitFromAuto);
  const std::vector<Move> made = MovesBeforeEscAt(c.esc_poll);
  // Makes sure that Esc really comes before the solution's end; a finished solution would not test
  // the stop.
  ASSERT_LT(made.size(), 511u);
  const Screen s = run.snap("stopped");
  EXPECT_TRUE(ShowsPegs(s, AfterMoves(9, made)));
  char counter[8];
  // Pads the number to four places, as the lesson's counter does.
  std::snprintf(counter, sizeof counter, "%4zu", made.size());
  EXPECT_TRUE(ShowsCounter(s, counter));
  EXPECT_TRUE(ShowsItem(s, 1, true));
  EXPECT_EQ(run.result.exit_code, 1) << "the keys after Esc reach the menu";
}

// In the last case 40 polls find no key, three read the dropped keys and 100 more find none, so
// Esc is read at poll 40 + 3 + 100 + 1 = 144.
INSTANTIATE_TEST_SUITE_P(
    Keys, HanoiAutoEsc,
    ::testing::Values(EscCase{"AtOnce", "Esc", 1}, EscCase{"AfterAFewMoves", "poll:40 Esc", 41},
                      EscCase{"LateInTheSolution", "poll:900 Esc", 901},
                      // Read and thrown away, one poll each; the solution goes on.
                      EscCase{"OtherKeysDropped", "poll:40 \"x\" Enter Left poll:100 Esc", 144}),
    parta::testing::CaseName{});

// What the pegs, the counter and the speaker should show after some keys in the game; pegs may
// include a disk still hovering.
struct GameCase {
  const char* name;
  std::string keys;  // in the game, 9 disks
  Pegs pegs;
  std::string counter;
  int alarms;
};

PARTA_PRINTS_FIELDS(GameCase)

class HanoiGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(HanoiGame, KeysOneToThreeLiftAndCarryTheDisks) {
  const GameCase& c = GetParam();
  ScriptedRun run(kGame + c.keys + " snap:game");
  const Screen s = run.snap("game");
  EXPECT_TRUE(ShowsPegs(s, c.pegs));
  EXPECT_TRUE(ShowsCounter(s, c.counter));
  EXPECT_EQ(run.alarms(), c.alarms);
}

// The number keys take turns: with nothing lifted a key lifts from its peg, otherwise it names the
// target. In LargerOnSmallerRefused, disk 0 goes to the right peg, then disk 1 is lifted and
// refused there: it hovers over the left peg, the counter stays at 1 and one alarm sounds.
INSTANTIATE_TEST_SUITE_P(
    Moves, HanoiGame,
    ::testing::Values(GameCase{"LiftOne", "\"1\"", Lifted(AfterMoves(9, {}), 0), "   0", 0},
                      GameCase{"LiftFromEmptyPeg", "\"2\"", AfterMoves(9, {}), "   0", 1},
                      GameCase{"PutBackCountsAMove", "\"1\" \"1\"", AfterMoves(9, {}), "   1", 0},
                      GameCase{"ToTheMiddle", "\"1\" \"2\"", AfterMoves(9, {{0, 1}}), "   1", 0},
                      GameCase{"BackToTheLeft", "\"1\" \"3\" \"3\" \"1\"",
                               AfterMoves(9, {{0, 2}, {2, 0}}), "   2", 0},
                      GameCase{"LargerOnSmallerRefused", "\"1\" \"3\" \"1\" \"3\"",
                               Lifted(AfterMoves(9, {{0, 2}}), 0), "   1", 1},
                      GameCase{"RefusedDiskCanGoElsewhere", "\"1\" \"3\" \"1\" \"3\" \"2\"",
                               AfterMoves(9, {{0, 2}, {0, 1}}), "   2", 1},
                      GameCase{"OtherKeysIgnored", "\"1\" \"4\" \"0\" Right Enter \"2\"",
                               AfterMoves(9, {{0, 1}}), "   1", 0},
                      GameCase{"ThreeMoves", "\"1\" \"3\" \"1\" \"2\" \"3\" \"2\"",
                               AfterMoves(9, {{0, 2}, {0, 1}, {2, 1}}), "   3", 0}),
    parta::testing::CaseName{});

// Esc comes while disk 1 hovers, and the disk must stay there in the menu. Two steps right from
// item 2 reach item 0, and Enter there restores the full stack and the counter.
TEST(HanoiGame, EscLeavesTheDisksUntilTheNextActivity) {
  ScriptedRun run(kGame + "\"1\" \"2\" \"1\" Esc snap:left Right Right Enter snap:again");
  EXPECT_TRUE(ShowsPegs(run.snap("left"), Lifted(AfterMoves(9, {{0, 1}}), 0)));
  EXPECT_TRUE(ShowsItem(run.snap("left"), 2, true));
  EXPECT_TRUE(ShowsPegs(run.snap("again"), AfterMoves(9, {})));
  EXPECT_TRUE(ShowsCounter(run.snap("again"), "   0"));
}

TEST(HanoiGame, AThousandMovesAndAFreshCounterAfterwards) {
  // Each pair of keys lifts a disk and puts it back, which counts as one move. 1000 fills all four
  // places, so a digit left behind would show beside the later 0.
  ScriptedRun run(kGame + Repeat("\"1\" \"1\"", 1000) + "snap:many Esc Enter snap:fresh");
  EXPECT_TRUE(ShowsCounter(run.snap("many"), "1000"));
  // The four places and the shadow's two columns on the left are clean again.
  EXPECT_TRUE(ShowsCounter(run.snap("fresh"), "   0"));
}

// The README's picture: the solution stopped part way, disks on every peg.
TEST(HanoiScreen, ScreenshotScript) {
  ScriptedRun run("Right Enter poll:300 Esc snap:hanoi Left Left Enter");
  const Screen s = run.snap("hanoi");
  // 300 polls pass without a key, so Esc is read at the 301st.
  const std::vector<Move> made = MovesBeforeEscAt(301);
  EXPECT_EQ(made.size(), 148u);
  const Pegs pegs = AfterMoves(9, made);
  EXPECT_TRUE(ShowsPegs(s, pegs));
  // Guards the picture itself: a stop at another point could leave a peg bare.
  for (int p = 0; p < kPegs; ++p) EXPECT_NE(TopDisk(pegs.towers, p), kNoDisk) << p;
  EXPECT_TRUE(ShowsCounter(s, " 148"));
  EXPECT_EQ(run.result.exit_code, 1);
}

}  // namespace
}  // namespace parta::hanoi::testing
