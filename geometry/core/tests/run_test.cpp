// Statements within a run: skipped lines, "очистка" and "стоп", "#" and "@",
// names for one run only, and the limits of the object table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "interpreter_fixture.h"

namespace parta::geometry {
namespace {

using RunOfStatements = testing::InterpreterFixture;

// Runs whole statements through the interpreter and then looks at the three places where they
// leave traces: the returned result, the object table and the recorded drawing calls. The fixture
// starts a run before each test, and names defined by one statement are visible to the next until
// StartRun is called again. Random numbers and picked points come from the fixture, so a test sets
// them before the statement that uses them.
TEST_F(RunOfStatements, EmptyAndCommentLinesAreSkipped) {
  // The star counts only as the very first character of the line.
  for (const char* line : {"", "*", "* A = точка (1, 2)", "*note"}) {
    const StatementResult r = interpreter.Execute(to_cp866(line));
    EXPECT_TRUE(r.skipped) << line;
    EXPECT_EQ(r.error, ErrorCode::None);
  }
  EXPECT_EQ(interpreter.table().named_count(), 0);
  EXPECT_TRUE(drawing.calls.empty());
}

TEST_F(RunOfStatements, ClearAndStopEndTheStatementAtOnce) {
  // Leading blanks are allowed, and whatever follows the keyword is not read: A is not defined
  // here, and the open parenthesis after the stop below is no error.
  const StatementResult clear = Run("  очистка A = точка (1, 2)");
  EXPECT_TRUE(clear.cleared);
  EXPECT_FALSE(clear.stop);
  EXPECT_EQ(drawing.calls, std::vector<std::string>{"clear"});
  const StatementResult stop = Run("стоп (");
  EXPECT_TRUE(stop.stop);
  EXPECT_EQ(stop.error, ErrorCode::None);
  EXPECT_EQ(interpreter.table().named_count(), 0);
}

TEST_F(RunOfStatements, RandomNumbersSpanTheWindow) {
  next_random = 0.5;
  ASSERT_EQ(Run("P = точка (#, 10)").error, ErrorCode::None);
  // A random number is scaled by 227, so 0.5 gives 113.5. A radius uses the same factor as a
  // coordinate.
  EXPECT_DOUBLE_EQ(interpreter.Find("P")->numbers[0], 113.5);
  next_random = 0.999;
  ASSERT_EQ(Run("Q = окружность (#, #, #)").error, ErrorCode::None);
  EXPECT_EQ(interpreter.Find("Q")->kind, ObjectKind::Circle);
  EXPECT_DOUBLE_EQ(interpreter.Find("Q")->numbers[2], 0.999 * 227);
}

TEST_F(RunOfStatements, StartOfRunSeedsTheRandomSource) {
  int seeded = 0;
  // The first callable seeds and the second delivers numbers. The second may be null here because
  // no statement with "#" is run.
  Interpreter seeded_interpreter(drawing, RandomSource{[&seeded] { ++seeded; }, nullptr});
  seeded_interpreter.StartRun();
  seeded_interpreter.StartRun();
  EXPECT_EQ(seeded, 2);
}

TEST_F(RunOfStatements, PickedPointGivesTwoNumbers) {
  drawing.picks = {{50, 60}, {70, 80}};
  const StatementResult r = Run("S = отрезок (@, @)");
  ASSERT_EQ(r.error, ErrorCode::None);
  // The result holds the number of the table entry, which reaches the object without its name.
  const GeoObject& s = interpreter.table().entry(r.stored);
  EXPECT_EQ(s.kind, ObjectKind::Segment);
  // Two picks flatten into four numbers in the order 50, 60, 70, 80, so the last one is the second
  // point's y.
  EXPECT_EQ(s.numbers[0], 50);
  EXPECT_EQ(s.numbers[3], 80);
  EXPECT_EQ(drawing.calls.front(), "pick");
}

TEST_F(RunOfStatements, PickedPointAndNumberMakeACircle) {
  drawing.picks = {{50, 60}};
  // The pick supplies two numbers and the 30 a third, which is the same group as three typed
  // numbers: centre and radius.
  ASSERT_EQ(Run("O = окружность (@, 30)").error, ErrorCode::None);
  EXPECT_EQ(interpreter.Find("O")->kind, ObjectKind::Circle);
  EXPECT_EQ(interpreter.Find("O")->numbers[2], 30);
}

TEST_F(RunOfStatements, NamesAreCaseSensitiveAndLiveForOneRun) {
  ASSERT_EQ(Run("A = точка (1, 2)").error, ErrorCode::None);
  ASSERT_EQ(Run("a = точка (3, 4)").error, ErrorCode::None);
  ASSERT_EQ(Run("A1 = точка (A)").error, ErrorCode::None);
  EXPECT_EQ(Run("A = точка (5, 6)").error, ErrorCode::NameRepeated);
  EXPECT_EQ(interpreter.table().named_count(), 3);
  // Entries count from 1 in order of definition. The refused second A took no place, so A1 is the
  // third.
  EXPECT_EQ(interpreter.table().entry(3).name, "A1");
  interpreter.StartRun();
  EXPECT_EQ(interpreter.Find("A"), nullptr);
  EXPECT_EQ(Run("B = точка (A)").error, ErrorCode::UndefinedName);
  EXPECT_EQ(Run("A = точка (5, 6)").error, ErrorCode::None);
}

TEST_F(RunOfStatements, FailedStatementStoresNothing) {
  Define({"A = точка (1, 2)"});
  // The two segments lie on y = 0 and y = 3 and are parallel, so the statement fails after its
  // groups have been read. An entry number of 0 means that nothing was stored.
  const StatementResult r = Run("B = точка ((0, 0, 5, 0), (0, 3, 5, 3))");
  EXPECT_EQ(r.error, ErrorCode::CannotConstruct);
  EXPECT_EQ(r.stored, 0);
  EXPECT_EQ(interpreter.Find("B"), nullptr);
  // Define emptied the list of calls, so this covers the failed statement alone.
  EXPECT_TRUE(drawing.calls.empty());
}

TEST_F(RunOfStatements, ErrorPositionIsTheOffendingCharacter) {
  // Positions count from 0 in the CP866 line, one per character. In the UTF-8 source the five
  // Cyrillic letters would take ten bytes and shift the result.
  EXPECT_EQ(Run("X = точка (1 2)").position, 13u);
  EXPECT_EQ(Run("X = точка (Q)").position, 11u);
  EXPECT_EQ(Run("X = точка (1, 2").position, 16u);  // the end of the line
}

TEST_F(RunOfStatements, PanelShowsOverflowAsZero) {
  // The lines y = 5 and y = x / 8000 cross at x = 40000, which is too large for the panel.
  const StatementResult r = Run("X = точка ((0, 5, 1, 5), (0, 0, 8000, 1))");
  EXPECT_EQ(r.error, ErrorCode::Overflow);
  // The point is drawn with its true coordinates before the panel reports the overflow, so an
  // error does not imply an empty drawing.
  EXPECT_EQ(drawing.calls, (std::vector<std::string>{"point 40000,5", "panel X=0 Y=5|"}));
}

TEST_F(RunOfStatements, NumbersBeyondTheFloatingRangeAreAnOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  // The three statements take these picks in order, one each.
  drawing.picks = {{inf, 0}, {1e200, 1e200}, {1e200, 1e200}};
  EXPECT_EQ(Run("P = точка (@)").error, ErrorCode::Overflow);
  EXPECT_EQ(Run("Q = длина ((@), (0, 0))").error, ErrorCode::Overflow);  // sqrt(2e400)
  EXPECT_EQ(Run("R = точка (@)").error, ErrorCode::None);                // huge is not too big
  // Only R remains, as the two statements that overflowed stored nothing.
  EXPECT_EQ(interpreter.table().named_count(), 1);
}

TEST_F(RunOfStatements, InscribedCircleOfATriangle) {
  Define({"A = точка (100, 50)", "B = точка (400, 80)", "C = точка (200, 350)",
          "T = треугольник (A, B, C)", "D = биссектриса (B, A, C)", "E = биссектриса (A, B, C)",
          "I = точка (D, E)", "H = перпендикуляр (I, A, B)", "r = длина (H)",
          "O = окружность (I, r)"});
  // The centre weighs each corner by the opposite side.
  const double a = std::hypot(400 - 200, 80 - 350), b = std::hypot(100 - 200, 50 - 350),
               c = std::hypot(100 - 400, 50 - 80);
  const double ix = (a * 100 + b * 400 + c * 200) / (a + b + c);
  const double iy = (a * 50 + b * 80 + c * 350) / (a + b + c);
  const double s = (a + b + c) / 2;
  // Heron's formula gives the area, and area / s is the radius of the inscribed circle; one s
  // cancels under the root. This checks the construction by an independent route.
  const double radius = std::sqrt((s - a) * (s - b) * (s - c) / s);
  const GeoObject* o = interpreter.Find("O");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->kind, ObjectKind::Circle);
  EXPECT_NEAR(o->numbers[0], ix, 1e-9);
  EXPECT_NEAR(o->numbers[1], iy, 1e-9);
  EXPECT_NEAR(o->numbers[2], radius, 1e-9);
  EXPECT_EQ(interpreter.Find("H")->kind, ObjectKind::Segment);
}

TEST_F(RunOfStatements, TableHoldsAtMost126Names) {
  // Two letters give enough distinct names, from Aa to Eu for the 125 used here, without exceeding
  // the two characters a name may have.
  auto name = [](int i) {
    return std::string(1, static_cast<char>('A' + i / 26)) +
           std::string(1, static_cast<char>('a' + i % 26));
  };
  for (int i = 0; i < 125; ++i) {
    ASSERT_EQ(Run(name(i) + " = точка (1, 2)").error, ErrorCode::None) << i;
  }
  // A value takes a working entry of its own beside the group's.
  EXPECT_EQ(Run("Z = точка (1, 2)").error, ErrorCode::TooManyParameters);
  // A named object already has its entry, so this statement needs less working room than one with
  // typed numbers and still fits as number 126.
  EXPECT_EQ(Run("Z = точка (Aa)").error, ErrorCode::None);
  EXPECT_EQ(interpreter.table().named_count(), 126);
  EXPECT_EQ(Run("Y = точка (Aa)").error, ErrorCode::TooManyParameters);
  EXPECT_EQ(interpreter.table().named_count(), 126);
}

TEST_F(RunOfStatements, DeepStatementsShareTheWorkingEntries) {
  auto name = [](int i) { return std::string(1, 'A') + static_cast<char>('0' + i % 10); };
  // A0 to A9 and the later a0 to k9 differ only by case in their first ten, so the count of 120
  // relies on names being case-sensitive.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Run(name(i) + " = точка (1, 2)").error, ErrorCode::None);
  for (int i = 0; i < 110; ++i) {
    const std::string n =
        std::string(1, static_cast<char>('a' + i / 10)) + static_cast<char>('0' + i % 10);
    ASSERT_EQ(Run(n + " = точка (1, 2)").error, ErrorCode::None) << i;
  }
  // 120 names; a statement of eight nested groups needs more than the 7 entries left.
  EXPECT_EQ(Run("Q = точка ((((((((1, 2))))))))").error, ErrorCode::TooManyParameters);
  // Four groups fit in what is left. This also shows that the failed statement before it gave its
  // working entries back.
  EXPECT_EQ(Run("Q = точка ((((1, 2))))").error, ErrorCode::None);
}

}  // namespace
}  // namespace parta::geometry
