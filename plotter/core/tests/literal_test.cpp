// Numeric literals: what the lexer accepts, the range check of literals with
// an exponent, and the zeros written back for an underflowing one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formula_fixture.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

using testing::Translated;
using testing::ValueAt;

// One literal, whether the translation takes it, and its value if so.
struct LiteralCase {
  const char* name;
  std::string text;
  bool accepted;
  double value;  // when accepted
};

PARTA_PRINTS_FIELDS(LiteralCase)

class Literal : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(Literal, IsReadAsTheLexerSays) {
  const LiteralCase& c = GetParam();
  const FormulaSlot slot = Translated(c.text);
  // Both outcomes are checked here; a rejected text has no value to compare, so the test then
  // ends.
  ASSERT_EQ(slot.enabled, c.accepted) << c.text;
  if (!c.accepted) return;
  const EvalResult result = ValueAt(c.text, 0);
  ASSERT_TRUE(result.defined);
  EXPECT_DOUBLE_EQ(result.value, c.value);
}

// An exponent takes one or two digits, so 1e005 fails although its value is small. The upper limit
// lies between 8e37 and 9e37 and applies to the whole number, not the exponent alone. The 32 nines
// are read as 1e32, the nearest double.
INSTANTIATE_TEST_SUITE_P(
    Literals, Literal,
    ::testing::Values(
        LiteralCase{"Whole", "42", true, 42}, LiteralCase{"NoFraction", "5.", true, 5},
        LiteralCase{"NoWholePart", ".5", true, 0.5}, LiteralCase{"DotAlone", ".", false, 0},
        LiteralCase{"TwoDots", "1.2.3", false, 0},
        LiteralCase{"DotThenExponent", "1.e3", true, 1000},
        LiteralCase{"UpperExponent", "1E+05", true, 1e5},
        LiteralCase{"NegativeExponent", "25e-1", true, 2.5},
        LiteralCase{"TwoExponentDigits", "1e05", true, 1e5},
        LiteralCase{"ThreeExponentDigits", "1E123", false, 0},
        LiteralCase{"PaddedExponent", "1e005", false, 0},
        LiteralCase{"NoExponentDigits", "1E", false, 0},
        LiteralCase{"SignWithoutDigits", "1e-", false, 0},
        LiteralCase{"ExponentOnly", "e5", false, 0}, LiteralCase{"Largest", "8e37", true, 8e37},
        LiteralCase{"Overflow", "1E38", false, 0},
        LiteralCase{"OverflowByMantissa", "9e37", false, 0},
        LiteralCase{"SmallestKept", "4e-38", true, 4e-38},
        LiteralCase{"LongWithoutExponent", "99999999999999999999999999999999", true, 1e32}),
    parta::testing::CaseName());

// The text given and the text the slot must hold after compilation.
struct ZeroCase {
  const char* name;
  std::string text;
  std::string stored;
  bool accepted;
};

PARTA_PRINTS_FIELDS(ZeroCase)

class ZeroRewrite : public ::testing::TestWithParam<ZeroCase> {};

// Compilation edits the slot's own text. The length must stay the same because the code refers to
// literals by start and length, so a shorter zero would shift those that follow.
TEST_P(ZeroRewrite, StoresZerosOfTheSameLength) {
  const ZeroCase& c = GetParam();
  FormulaSlot slot;
  slot.text = c.text;
  EXPECT_EQ(CompileFormula(slot, CoordinateSystem::Cartesian).ok, c.accepted);
  EXPECT_EQ(slot.text, c.stored);
}

// 3e-38 becomes zeros and 4e-38 is kept, so the lower limit lies between them. In x+1.5E-50*x
// seven characters become seven zeros. The rewrite also stays when a later error makes the whole
// formula fail.
INSTANTIATE_TEST_SUITE_P(
    Literals, ZeroRewrite,
    ::testing::Values(ZeroCase{"Underflow", "2e-99", "00000", true},
                      ZeroCase{"JustBelowTheLimit", "3e-38", "00000", true},
                      ZeroCase{"ZeroMantissa", "0.0e5", "00000", true},
                      ZeroCase{"InsideAFormula", "x+1.5E-50*x", "x+0000000*x", true},
                      ZeroCase{"KeptWhenTheFormulaFails", "2e-99+", "00000+", false},
                      ZeroCase{"NotWithoutExponent", "0.000", "0.000", true},
                      ZeroCase{"NotInRange", "4e-38", "4e-38", true}),
    parta::testing::CaseName());

TEST(ZeroRewrite, EvaluatesToZero) {
  const EvalResult result = ValueAt("2e-99+x", 3);
  ASSERT_TRUE(result.defined);
  EXPECT_EQ(result.value, 3);
}

// The code holds only the place of a literal, and its digits are read from the text at each
// evaluation. Changing 12 to 34 without compiling therefore gives 34 * 2 = 68.
TEST(LiteralReading, ReadsTheSlotTextAtEachEvaluation) {
  FormulaSlot slot = Translated("12*x");
  ASSERT_TRUE(slot.enabled);
  RandomGenerator random;
  EvalBindings at_two;
  at_two.variable = 2;
  EXPECT_EQ(EvaluateFormula(slot, at_two, random).value, 24);
  slot.text = "34*x";  // same places, new digits
  EXPECT_EQ(EvaluateFormula(slot, at_two, random).value, 68);
  // One character can't hold the two-digit literal, so the result must be undefined, not a read
  // past the end of the text.
  slot.text = "3";  // the literal's place is gone
  EXPECT_FALSE(EvaluateFormula(slot, at_two, random).defined);
}

}  // namespace
}  // namespace parta::plotter
