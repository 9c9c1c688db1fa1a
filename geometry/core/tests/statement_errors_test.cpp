// Statement texts and the error each one ends with.
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::geometry {
namespace {

// Runs one statement per row against a fixed set of named objects and compares the error number it
// ends with, 0 standing for success. The rows are grouped by the stage that decides: the head of
// the statement, the tokens inside the parentheses, then the meaning of the groups and the
// construction itself. A row gets a fresh interpreter, so X is free each time. When a statement
// breaks several rules, its row also fixes which error is reported first.
struct ErrorCase {
  const char* name;
  const char* statement;
  int error;
};
PARTA_PRINTS_FIELDS(ErrorCase)

class StatementError : public testing::InterpreterFixture,
                       public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StatementError, RaisesItsError) {
  // Supplies the names the rows refer to, such as the triangle T, the segment S and the number N.
  DefineCommon();
  // Taken after the common objects are defined, so that the last check sees only the row's own
  // effect.
  const int named = interpreter.table().named_count();
  const ErrorCase& c = GetParam();
  const StatementResult r = Run(c.statement);
  EXPECT_EQ(static_cast<int>(r.error), c.error) << c.statement;
  EXPECT_FALSE(r.skipped);
  // Nothing of a failed statement is stored.
  EXPECT_EQ(interpreter.table().named_count(), named + (c.error == 0 && r.stored ? 1 : 0));
}

// A line of blanks is not an empty line and ends as a syntax error, and so does a star after a
// blank. A repeated name is reported before the missing equals sign is noticed. Stop and clear are
// accepted only without a name, while a construction without one is error 14.
INSTANTIATE_TEST_SUITE_P(Head, StatementError,
                         ::testing::Values(ErrorCase{"Blanks", "   ", 4},
                                           ErrorCase{"BlankThenStar", " * note", 4},
                                           ErrorCase{"NameRepeated", "A = точка (1, 2)", 2},
                                           ErrorCase{"RepeatedBeforeSyntax", "A точка (1, 2)", 2},
                                           ErrorCase{"NoEquals", "X точка (1, 2)", 4},
                                           ErrorCase{"NoKeyword", "X = точк (1, 2)", 4},
                                           ErrorCase{"LatinAfterEquals", "X = Y", 4},
                                           ErrorCase{"NamedStop", "X = стоп", 4},
                                           ErrorCase{"NamedClear", "X = очистка", 4},
                                           ErrorCase{"NoName", "точка (1, 2)", 14},
                                           ErrorCase{"StopAlone", "стоп", 0},
                                           ErrorCase{"ClearWithRest", "очистка (1, 2", 0},
                                           ErrorCase{"CyrillicName", "Б = точка (1, 2)", 4}),
                         parta::testing::CaseName{});

// Several rows follow from where a token ends. 12345 is read as 1234, so the 5 starts a second
// number with no comma before it, error 5. 1000.5 stops at the point, which begins no token, error
// 4. ABC is read as AB and then C. A closing parenthesis also separates, so two groups need no
// comma, and empty items are passed over. A star ends the line even inside a group, which leaves
// it unclosed, error 11. Text after the outer group is not read. Eight levels of nesting are
// allowed; the ninth is error 10.
INSTANTIATE_TEST_SUITE_P(
    Tokens, StatementError,
    ::testing::Values(ErrorCase{"NoBlanks", "X=точка(1,2)", 0},
                      ErrorCase{"FreeBlanks", "X = точка (1 ,2 )", 0},
                      ErrorCase{"RestNotRead", "X = точка (1, 2) $$ (", 0},
                      ErrorCase{"NothingAfterKeyword", "X = точка", 11},
                      ErrorCase{"Unclosed", "X = точка (1, 2", 11},
                      ErrorCase{"StarInside", "X = точка (1, 2 * note)", 11},
                      ErrorCase{"StarBeforeGroup", "X = точка * (1, 2)", 11},
                      ErrorCase{"FiveDigits", "X = точка (12345, 1)", 5},
                      ErrorCase{"ThousandPoint", "X = точка (1000.5, 1)", 4},
                      ErrorCase{"BelowThousandPoint", "X = точка (999.5, 1)", 0},
                      ErrorCase{"SecondPoint", "X = точка (1.5.2, 1)", 4},
                      ErrorCase{"NumbersWithoutComma", "X = точка (1 2)", 5},
                      ErrorCase{"NamesWithoutComma", "X = отрезок (A B)", 5},
                      ErrorCase{"ThirdLetter", "X = точка (ABC)", 5},
                      ErrorCase{"NumberAfterName", "X = точка (A 1)", 5},
                      ErrorCase{"GroupAfterNumber", "X = точка (1 (2, 3))", 5},
                      ErrorCase{"GroupsWithoutComma", "X = отрезок ((1, 2)(3, 4))", 0},
                      ErrorCase{"EmptyItems", "X = точка (, 1, , 2,)", 0},
                      ErrorCase{"OtherCharacter", "X = точка (1, $)", 4},
                      ErrorCase{"Minus", "X = точка (-1, 2)", 4},
                      ErrorCase{"NameBeforeGroup", "X = точка A", 7},
                      ErrorCase{"NumberBeforeGroup", "X = точка 1, 2)", 7},
                      ErrorCase{"CloseBeforeGroup", "X = точка )", 7},
                      ErrorCase{"OtherBeforeGroup", "X = точка $", 4},
                      ErrorCase{"EightLevels", "X = точка ((((((((1, 2))))))))", 0},
                      ErrorCase{"NineLevels", "X = точка (((((((((1, 2)))))))))", 10}),
    parta::testing::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Groups, StatementError,
    ::testing::Values(
        ErrorCase{"Undefined", "X = точка (Q)", 3}, ErrorCase{"OwnName", "X = точка (X)", 6},
        ErrorCase{"OwnNameBeforeUndefined", "Q = отрезок (A, Q)", 6},
        ErrorCase{"FourthName", "X = точка (A, B, C, A)", 9},
        ErrorCase{"FourthGroup", "X = точка (A, B, C, (1, 2))", 9},
        ErrorCase{"FourthValue", "X = точка (A, B, C, 1)", 9},
        ErrorCase{"SeventhNumber", "X = точка (1, 2, 3, 4, 5, 6, 7)", 9},
        ErrorCase{"SeventhFromPick", "X = точка (1, 2, 3, 4, 5, @)", 9},
        ErrorCase{"EmptyGroup", "X = точка ()", 8},
        ErrorCase{"FiveNumbers", "X = точка (1, 2, 3, 4, 5)", 8},
        ErrorCase{"SegmentThenPoint", "X = точка (S, A)", 8},
        ErrorCase{"PartSevenOfTriangle", "X = точка (7, T)", 8},
        ErrorCase{"PartRoundsToZero", "X = точка (0.4, T)", 8},
        ErrorCase{"PartRoundsToSeven", "X = точка (6.5, T)", 8},
        ErrorCase{"PartHuge", "X = точка (9999, T)", 8},
        ErrorCase{"PartHalfRoundsUp", "X = точка (0.5, T)", 0},
        ErrorCase{"PartOfNumber", "X = точка (1, N)", 8},
        ErrorCase{"PartByPoint", "X = точка ((1, 2), T)", 0},
        ErrorCase{"ParallelSegments", "X = точка ((0, 0, 5, 0), (0, 3, 5, 3))", 13},
        ErrorCase{"SameCentres", "X = отрезок ((9, 9, 5), (9, 9, 3))", 13},
        ErrorCase{"FarCircles", "X = отрезок ((10, 10, 5), (30, 10, 5))", 13},
        ErrorCase{"LineMissesCircle", "X = отрезок ((10, 10, 5), (0, 16, 20, 16))", 13},
        ErrorCase{"TangentFromInside", "X = угол ((11, 11), (10, 10, 6))", 13},
        ErrorCase{"NoAngle", "X = УГОЛ ((1, 1), (1, 1), (2, 2))", 15},
        ErrorCase{"BisectorOfPoint", "X = биссектриса ((1, 1), (1, 1), (1, 1))", 13},
        ErrorCase{"PerpendicularToPoint", "X = перпендикуляр (A, (3, 3), (3, 3))", 13},
        ErrorCase{"ParallelToPoint", "X = параллельная (A, (3, 3), (3, 3))", 13},
        ErrorCase{"PanelOverflow", "X = точка ((0, 5, 1, 5), (0, 0, 8000, 1))", 12}),
    parta::testing::CaseName{});

}  // namespace
}  // namespace parta::geometry
