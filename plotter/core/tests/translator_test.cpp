// Formula texts to postfix code: what translates, and the exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula_fixture.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

using testing::CodeOf;
using testing::Translated;
// The system decides which names a formula may use: the cases accept x, y1 and y2 under Cartesian,
// t under polar, and t, t1 and t2 under parametric.
constexpr auto kCartesian = CoordinateSystem::Cartesian;
constexpr auto kPolar = CoordinateSystem::Polar;
constexpr auto kParametric = CoordinateSystem::Parametric;

// The expected code is listed as integers in postfix order: operands first, then the operator or
// function that takes them. A literal takes three entries, 28 followed by its place in the text,
// counted from 1, and its length, so 12.5e-3 in 12.5e-3*x is 28, 1, 7.
struct CodeCase {
  const char* name;
  CoordinateSystem system;
  std::string text;
  std::vector<int> code;
};

PARTA_PRINTS_FIELDS(CodeCase)

class Translation : public ::testing::TestWithParam<CodeCase> {};

TEST_P(Translation, GivesTheCode) {
  const CodeCase& c = GetParam();
  const FormulaSlot slot = Translated(c.text, c.system);
  ASSERT_TRUE(slot.enabled) << c.text;
  EXPECT_EQ(CodeOf(slot), c.code) << c.text;
}

// The order of the codes shows the grouping. In -2^2 the sign comes before the power, so the value
// is (-2)^2 = 4, and 2^3^2 groups as (2^3)^2 = 64, not 512. A sign may follow a product or power
// operator. LongestCode has 16 literals of three entries and 15 operators, 63 entries in all, from
// 31 characters.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Translation,
    ::testing::Values(
        CodeCase{"Function", kCartesian, "sin(x)", {22, 15}},
        CodeCase{"SignAfterProduct", kCartesian, "2*-x", {28, 1, 1, 22, 1, 4}},
        CodeCase{"SignBeforePower", kCartesian, "-2^2", {28, 2, 1, 1, 28, 4, 1, 3}},
        CodeCase{"SignInExponent", kCartesian, "2^-1", {28, 1, 1, 28, 4, 1, 1, 3}},
        CodeCase{"PowerGroupsLeft", kCartesian, "2^3^2", {28, 1, 1, 28, 3, 1, 3, 28, 5, 1, 3}},
        CodeCase{"ProductBeforeSum", kCartesian, "1+2*3", {28, 1, 1, 28, 3, 1, 28, 5, 1, 4, 6}},
        CodeCase{"SumsGroupLeft", kCartesian, "x-1+y1", {22, 28, 3, 1, 7, 23, 6}},
        CodeCase{"Parentheses", kCartesian, "(1+2)*3", {28, 2, 1, 28, 4, 1, 6, 28, 7, 1, 4}},
        CodeCase{"PlusSignEmitsNothing", kCartesian, "+x", {22}},
        CodeCase{"WholeNumberOps", kCartesian, "7div2mod3", {28, 1, 1, 28, 5, 1, 8, 28, 9, 1, 9}},
        CodeCase{"FunctionBeforePower", kCartesian, "sin(x)^2", {22, 15, 28, 8, 1, 3}},
        CodeCase{"SignInsideFunction", kCartesian, "abs(-ln(x))", {22, 14, 1, 10}},
        CodeCase{"LongestWordFirst", kCartesian, "sqrt(x)+sqr(x)", {22, 16, 22, 17, 6}},
        CodeCase{"NestedFunctions", kPolar, "cos(exp(tg(ctg(rnd(t)))))", {27, 20, 19, 18, 13, 12}},
        CodeCase{"Arctan", kPolar, "arctan(t)", {27, 11}},
        CodeCase{"Pi", kPolar, "pi*t", {21, 27, 4}},
        CodeCase{"BoundNames", kCartesian, "y1/y2", {23, 24, 5}},
        CodeCase{"TBeforeT1", kParametric, "t1*t2-t", {25, 26, 4, 27, 7}},
        CodeCase{"LiteralPlaces", kCartesian, "12.5e-3*x", {28, 1, 7, 22, 4}},
        CodeCase{"LongestCode",
                 kCartesian,
                 "1*1*1*1*1*1*1*1*1*1*1*1*1*1*1*1",
                 {28, 1,  1,  28, 3, 1,  4,  28, 5, 1,  4,  28, 7, 1,  4,  28, 9, 1,  4,  28, 11,
                  1,  4,  28, 13, 1, 4,  28, 15, 1, 4,  28, 17, 1, 4,  28, 19, 1, 4,  28, 21, 1,
                  4,  28, 23, 1,  4, 28, 25, 1,  4, 28, 27, 1,  4, 28, 29, 1,  4, 28, 31, 1,  4}}),
    parta::testing::CaseName());

struct RefusedCase {
  const char* name;
  CoordinateSystem system;
  std::string text;
};

PARTA_PRINTS_FIELDS(RefusedCase)

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Starts from a slot that seems to hold code, so that a length left at 5 would show up. The error
// position must be above 0 for an empty text too.
TEST_P(Refused, FailsWithNoCode) {
  const RefusedCase& c = GetParam();
  FormulaSlot slot;
  slot.text = c.text;
  slot.code_length = 5;  // an earlier code does not survive a failed translation
  const CompileResult result = CompileFormula(slot, c.system);
  EXPECT_FALSE(result.ok) << c.text;
  EXPECT_GT(result.error_position, 0);
  EXPECT_EQ(slot.code_length, 0);
}

// Words must be lower case, with no blanks, and a function needs its parenthesis at once. A sign
// is refused after + and after another sign, while Translation accepts it after * and ^. A name
// that belongs to another system is refused, as x is under polar. A text of 33 characters is
// refused although its digits form a number.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Refused,
    ::testing::Values(
        RefusedCase{"BlankBeforeParen", kCartesian, "sin (x)"},
        RefusedCase{"NoParen", kCartesian, "sin x"}, RefusedCase{"UpperCase", kCartesian, "SIN(x)"},
        RefusedCase{"FunctionWithoutParen", kCartesian, "sinx"},
        RefusedCase{"Blank", kCartesian, "x +1"}, RefusedCase{"Cyrillic", kCartesian, "\xE5"},
        RefusedCase{"UnknownName", kCartesian, "y"}, RefusedCase{"Empty", kCartesian, ""},
        RefusedCase{"TrailingOperator", kCartesian, "x+"},
        RefusedCase{"UnclosedParen", kCartesian, "((x)"},
        RefusedCase{"SurplusParen", kCartesian, "(x))"},
        RefusedCase{"EmptyParens", kCartesian, "()"},
        RefusedCase{"OperandThenOperand", kCartesian, "2x"},
        RefusedCase{"OperandThenParen", kCartesian, "2(x)"},
        RefusedCase{"ParenThenParen", kCartesian, "(x)(x)"},
        RefusedCase{"SignAfterSum", kCartesian, "2+-3"}, RefusedCase{"TwoSigns", kCartesian, "--3"},
        RefusedCase{"LeadingOperator", kCartesian, "*x"}, RefusedCase{"XInPolar", kPolar, "x"},
        RefusedCase{"TInCartesian", kCartesian, "t"}, RefusedCase{"T1InPolar", kPolar, "t1"},
        RefusedCase{"Y1InParametric", kParametric, "y1"},
        RefusedCase{"T1InCartesian", kCartesian, "t1"},
        RefusedCase{"LongerThan32", kCartesian, std::string(33, '1')}),
    parta::testing::CaseName());

// The text has 1 + 15 + 1 + 15 = 32 characters. Parentheses add nothing to the code, so 15 levels
// leave just the operand and the sign.
TEST(Translation, DeepestNestingOf32Characters) {
  const std::string text = "-" + std::string(15, '(') + "x" + std::string(15, ')');
  ASSERT_EQ(text.size(), 32u);
  const FormulaSlot slot = Translated(text);
  ASSERT_TRUE(slot.enabled);
  EXPECT_EQ(CodeOf(slot), (std::vector<int>{22, 1}));
}

}  // namespace
}  // namespace parta::plotter
