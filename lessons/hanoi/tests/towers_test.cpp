/*
 * Checks the rules of the pegs and the recursive solution without a screen. Pegs are compared as
 * strings of 14 characters, and the solution's move lists are played on a fresh stack with each
 * move checked against MayPlace. The last group stops Solve at a chosen call and checks which
 * moves were made before it.
 */
#include "towers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "solution.h"

namespace parta::hanoi {
namespace {

// The levels of one peg from the top, '.' for an empty level.
std::string PegText(const Towers& t, int peg) {
  std::string s;
  // One digit is enough for a disk, as the largest stack has the disks 0 to 8.
  for (int i = 0; i < kLevels; ++i) s += t.at(peg, i) == kNoDisk ? '.' : char('0' + t.at(peg, i));
  return s;
}

// Three disks take levels 11 to 13 of the 14, with the smallest, disk 0, on top.
TEST(Towers, TheStackFillsTheBottomLevelsOfTheFirstPeg) {
  EXPECT_EQ(PegText(StackOnFirstPeg(3), 0), "...........012");
  EXPECT_EQ(PegText(StackOnFirstPeg(9), 0), ".....012345678");
  EXPECT_EQ(PegText(StackOnFirstPeg(9), 1), "..............");
  EXPECT_EQ(PegText(StackOnFirstPeg(9), 2), "..............");
}

TEST(Towers, TopOfAPegAndWhatMayGoOnIt) {
  Towers t = StackOnFirstPeg(3);
  t.set(0, 11, kNoDisk);  // the smallest disk lifted off
  t.set(2, 13, 0);        // and put on the right peg
  EXPECT_EQ(TopLevel(t, 0), 12);
  EXPECT_EQ(TopDisk(t, 0), 1);
  EXPECT_EQ(TopLevel(t, 1), kLevels);
  EXPECT_EQ(TopDisk(t, 1), kNoDisk);
  EXPECT_TRUE(MayPlace(t, 1, 8)) << "any disk on an empty peg";
  EXPECT_TRUE(MayPlace(t, 0, 0)) << "smaller on larger";
  // The rule refuses only a larger disk on a smaller one; equal sizes pass.
  EXPECT_TRUE(MayPlace(t, 0, 1)) << "a disk back on its own size";
  EXPECT_FALSE(MayPlace(t, 2, 1)) << "larger on smaller";
}

// Plays the moves on a fresh stack; every move must take a disk that is
// there and put it where the rules allow.
Towers Play(int disks, const std::vector<Move>& moves) {
  Towers t = StackOnFirstPeg(disks);
  for (const Move& m : moves) {
    const int disk = TopDisk(t, m.from);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns the towers.
    EXPECT_NE(disk, kNoDisk) << "from an empty peg";
    EXPECT_TRUE(MayPlace(t, m.to, disk)) << "disk " << disk << " onto peg " << m.to;
    t.set(m.from, TopLevel(t, m.from), kNoDisk);
    // On an empty peg TopLevel is 14, so the disk goes to level 13, the bottom.
    t.set(m.to, TopLevel(t, m.to) - 1, disk);
  }
  return t;
}

TEST(Solution, ThreeDisksInSevenMoves) {
  // The fourth move carries the largest disk; the three before it bring the two smaller ones to
  // peg 1, and the three after it bring them on to peg 2.
  const std::vector<Move> expected = {{0, 2}, {0, 1}, {2, 1}, {0, 2}, {1, 0}, {1, 2}, {0, 2}};
  EXPECT_EQ(SolutionMoves(3), expected);
}

TEST(Solution, EveryCountEndsWithTheStackOnTheRightPegByLegalMoves) {
  for (int n = kFewestDisks; n <= kMostDisks; ++n) {
    const std::vector<Move> moves = SolutionMoves(n);
    // One more disk doubles the moves and adds one: 7 for three disks, 511 for nine.
    EXPECT_EQ(moves.size(), (1u << n) - 1) << n << " disks";
    const Towers end = Play(n, moves);
    EXPECT_EQ(PegText(end, 0), "..............") << n << " disks";
    EXPECT_EQ(PegText(end, 2), PegText(StackOnFirstPeg(n), 0)) << n << " disks";
  }
}

// A call at which Solve is told to stop, and the moves it should have made by then.
struct StopCase {
  const char* name;
  int stop_at_call;  // keep_going says no at this call (counted from 1)
  std::vector<Move> made;
};

PARTA_PRINTS_FIELDS(StopCase)

class SolutionStop : public ::testing::TestWithParam<StopCase> {};

// Two disks: calls 1 (n = 2), 2 (n = 1), 3 (n = 0), move 0-1, 4 (n = 0),
// move 0-2, 5 (n = 1), 6 (n = 0), move 1-2, 7 (n = 0).
TEST_P(SolutionStop, NoMoveAfterTheStopAndNoFurtherQuestion) {
  const StopCase& c = GetParam();
  int calls = 0;
  bool stopped_asked_again = false;
  auto keep_going = [&] {
    // Once calls has reached stop_at_call the no has been given, so any further question is one
    // too many. With 4, the fourth question raises calls to 4 and a fifth would set the flag.
    if (calls >= c.stop_at_call) stopped_asked_again = true;
    return ++calls < c.stop_at_call;
  };
  std::vector<Move> made;
  auto record = [&made](int from, int to) { made.push_back({from, to}); };
  const bool finished = Solve(2, 0, 2, 1, keep_going, record);
  EXPECT_EQ(made, c.made);
  // Two disks take seven calls, so only a stop at call 8 is never reached. A stop at call 7 comes
  // after all three moves, yet Solve still reports that it was stopped.
  EXPECT_EQ(finished, c.stop_at_call > 7);
  EXPECT_FALSE(stopped_asked_again);
}

// Calls 5 and 6 give the same list because no move lies between them; the pair checks that a stop
// is passed up from either depth.
INSTANTIATE_TEST_SUITE_P(Calls, SolutionStop,
                         ::testing::Values(StopCase{"AtTheFirstCall", 1, {}},
                                           StopCase{"BeforeAnyMove", 3, {}},
                                           StopCase{"AfterTheFirstMove", 4, {{0, 1}}},
                                           StopCase{"AfterTheSecondMove", 5, {{0, 1}, {0, 2}}},
                                           StopCase{"InsideTheLastHalf", 6, {{0, 1}, {0, 2}}},
                                           StopCase{"AtTheLastCall", 7, {{0, 1}, {0, 2}, {1, 2}}},
                                           StopCase{"Never", 8, {{0, 1}, {0, 2}, {1, 2}}}),
                         parta::testing::CaseName{});

}  // namespace
}  // namespace parta::hanoi
