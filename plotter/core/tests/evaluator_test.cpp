// Values at chosen points: each guard on both sides of its limit, the power
// rules, the whole-number operations, the bindings and "rnd".
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>

#include "formula_fixture.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

using testing::Translated;
using testing::ValueAt;

// Marks the cases in which evaluation must report no value.
constexpr std::optional<double> kUndefined = std::nullopt;

struct ValueCase {
  const char* name;
  std::string text;
  double x;
  // An empty value means that the result must be undefined.
  std::optional<double> value;  // compared to 1e-12 relative: powers go through e^(b ln a)
};

PARTA_PRINTS_FIELDS(ValueCase)

class Evaluation : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Evaluation, GivesTheValueOrNone) {
  const ValueCase& c = GetParam();
  // This must come first: a text that fails to translate leaves empty code, which evaluates as
  // undefined, so a mistyped case expecting no value would pass unnoticed.
  ASSERT_TRUE(Translated(c.text).enabled) << c.text;
  const EvalResult result = ValueAt(c.text, c.x);
  ASSERT_EQ(result.defined, c.value.has_value()) << c.text << " = " << result.value;
  if (!c.value) return;
  // The tolerance is relative, so it shrinks to nothing for an expected 0: underflowing powers and
  // exponentials must give exactly 0, not merely something tiny. For 8e37 it allows a difference
  // of 8e25.
  EXPECT_NEAR(result.value, *c.value, std::fabs(*c.value) * 1e-12) << c.text;
  EXPECT_TRUE(std::isfinite(result.value));
}

INSTANTIATE_TEST_SUITE_P(
    Guards, Evaluation,
    ::testing::Values(
        // Sums: operands up to 5e37.
        ValueCase{"SumAtLimit", "5e37+x", 1, 5e37},
        ValueCase{"SumPastLimit", "6e37+x", 1, kUndefined},
        ValueCase{"SumOfSecondPastLimit", "x+6e37", 1, kUndefined},
        ValueCase{"DifferenceAtLimit", "x-5e37", 0, -5e37},
        ValueCase{"DifferencePastLimit", "x-6e37", 0, kUndefined},
        // Products and quotients: logarithm of the result up to 87.3.
        ValueCase{"ProductBelowLimit", "1e37*8", 0, 8e37},
        ValueCase{"ProductPastLimit", "1e37*9", 0, kUndefined},
        ValueCase{"ProductWithZero", "0*1e37", 0, 0}, ValueCase{"ZeroTimesX", "x*0", 5, 0},
        ValueCase{"QuotientBelowLimit", "1e37/0.125", 0, 8e37},
        ValueCase{"QuotientPastLimit", "1e37/0.1", 0, kUndefined},
        ValueCase{"DivisionByZero", "1/0", 0, kUndefined},
        ValueCase{"ZeroByZero", "0/x", 0, kUndefined}, ValueCase{"ZeroDivided", "0/x", 5, 0},
        ValueCase{"Quotient", "x/4", 3, 0.75},
        // exp: up to 87.3; below -87 it is 0.
        ValueCase{"ExpAtLimit", "exp(87.3)", 0, std::exp(87.3)},
        ValueCase{"ExpPastLimit", "exp(87.31)", 0, kUndefined},
        ValueCase{"ExpOf100", "exp(100)", 0, kUndefined},
        ValueCase{"ExpAtLowLimit", "exp(-87)", 0, std::exp(-87.0)},
        ValueCase{"ExpBelowLowLimit", "exp(-87.01)", 0, 0},
        ValueCase{"ExpOfMinus100", "exp(-100)", 0, 0},
        // Powers: b ln a up to 87.3; below -86.3 they are 0.
        ValueCase{"PowerBelowLimit", "2^125", 0, std::exp(125 * std::log(2.0))},
        ValueCase{"PowerPastLimit", "2^126", 0, kUndefined},
        ValueCase{"PowerAboveLowLimit", "2^-124", 0, std::exp(-124 * std::log(2.0))},
        ValueCase{"PowerBelowLowLimit", "2^-125", 0, 0},
        ValueCase{"SignBindsTighter", "-2^2", 0, 4}, ValueCase{"PowersGroupLeft", "2^3^2", 0, 64},
        ValueCase{"NegativeExponent", "2^-1", 0, 0.5},
        ValueCase{"OddPowerOfNegative", "(-2)^3", 0, -8},
        ValueCase{"EvenPowerOfNegative", "x^2", -3, 9},
        ValueCase{"RootOfNegative", "(-8)^(1/3)", 0, kUndefined},
        ValueCase{"RootOfPositive", "8^(1/3)", 0, 2}, ValueCase{"ZeroToZero", "0^0", 0, 0},
        ValueCase{"ZeroToNegative", "0^-1", 0, 0},
        // div and mod: operands up to 32766, truncated toward zero.
        ValueCase{"Div", "7div2", 0, 3}, ValueCase{"DivNegative", "-7div2", 0, -3},
        ValueCase{"Mod", "7mod2", 0, 1}, ValueCase{"ModNegative", "-7mod2", 0, -1},
        ValueCase{"ModByNegative", "7mod-2", 0, 1}, ValueCase{"DivTruncates", "7.9div2.9", 0, 3},
        ValueCase{"DivAtLimit", "32766divx", 1, 32766},
        ValueCase{"DivPastLimit", "32766.5divx", 1, kUndefined},
        ValueCase{"DivisorPastLimit", "1divx", 32767, kUndefined},
        ValueCase{"ModAtLimit", "xmod32766", -32766, 0},
        ValueCase{"ModPastLimit", "xmod32767", 1, kUndefined},
        ValueCase{"DivByZero", "5div0", 0, kUndefined},
        ValueCase{"ModByZero", "5mod0", 0, kUndefined},
        ValueCase{"DivByFraction", "5div0.5", 0, kUndefined},
        // sqr: operand up to 9e18.
        ValueCase{"SqrAtLimit", "sqr(9e18)", 0, 8.1e37},
        ValueCase{"SqrPastLimit", "sqr(9.1e18)", 0, kUndefined},
        ValueCase{"SqrNegative", "sqr(x)", -3, 9},
        // Logarithm, root, tangents.
        ValueCase{"LnOfZero", "ln(0)", 0, kUndefined},
        ValueCase{"LnOfNegative", "ln(x)", -1, kUndefined}, ValueCase{"LnOfE", "ln(exp(1))", 0, 1},
        ValueCase{"RootOfMinusOne", "sqrt(-1)", 0, kUndefined},
        ValueCase{"RootOfZero", "sqrt(x)", 0, 0}, ValueCase{"Root", "sqrt(x)", 2.25, 1.5},
        ValueCase{"TgOfZero", "tg(x)", 0, 0}, ValueCase{"Tg", "tg(x)", 1, std::tan(1.0)},
        ValueCase{"CtgOfZero", "ctg(x)", 0, kUndefined},
        ValueCase{"Ctg", "ctg(x)", 1, 1 / std::tan(1.0)},
        ValueCase{"TrigFunctions", "sin(x)+cos(x)+arctan(x)+abs(-x)", 0.5,
                  std::sin(0.5) + std::cos(0.5) + std::atan(0.5) + 0.5},
        ValueCase{"Pi", "pi", 0, std::numbers::pi},
        // Bindings: y1 and y2 are undefined unless the caller defines them.
        ValueCase{"Y1Unbound", "y1+x", 0, kUndefined},
        ValueCase{"Y2Unbound", "y2*0", 0, kUndefined},
        // Values waiting on the stack for their closing parentheses.
        ValueCase{"NestedSums", "1+(2+(3+(4+(5+(6+(7+(8+x)))))))", 0.5, 36.5}),
    parta::testing::CaseName());

// The comparison is exact on purpose: a power computed another way, such as by repeated
// multiplication, could give 8 and differ in the last bit from the logarithm's result.
TEST(Evaluation, PowersGoThroughTheLogarithm) {
  // 2^3 is e^(3 ln 2), which need not be 8 to the last bit.
  EXPECT_EQ(ValueAt("2^3", 0).value, std::exp(3 * std::log(2.0)));
}

// Each bound value has its own flag, and the number alone does not count: the second is set to 2
// but still makes the formula undefined until its flag is set. Then 4 * 10 + 2 = 42.
TEST(Evaluation, BoundValuesAreUsedWhenDefined) {
  FormulaSlot slot = Translated("y1*10+y2");
  ASSERT_TRUE(slot.enabled);
  RandomGenerator random;
  EvalBindings bindings;
  bindings.first = 4;
  bindings.first_defined = true;
  bindings.second = 2;
  EXPECT_FALSE(EvaluateFormula(slot, bindings, random).defined);
  bindings.second_defined = true;
  EXPECT_EQ(EvaluateFormula(slot, bindings, random).value, 42);

  // In the parametric system t1 and t2 read the same two bindings that y1 and y2 read before, so
  // the values carry over: 4 - 2 + 1 = 3.
  FormulaSlot parametric = Translated("t1-t2+t", CoordinateSystem::Parametric);
  bindings.variable = 1;
  EXPECT_EQ(EvaluateFormula(parametric, bindings, random).value, 3);
}

// A slot that was never compiled has no code, and evaluating it must report no value instead of
// leaving a stray number.
TEST(Evaluation, EmptyCodeIsUndefined) {
  FormulaSlot slot;
  RandomGenerator random;
  EXPECT_FALSE(EvaluateFormula(slot, {}, random).defined);
}

// The argument decides which kind of number rnd returns; whole says which kind the case expects.
struct RandomCase {
  const char* name;
  double argument;
  bool whole;  // whole numbers 0 to argument - 1, else reals in [0, 1)
};

PARTA_PRINTS_FIELDS(RandomCase)

class Random : public ::testing::TestWithParam<RandomCase> {};

TEST_P(Random, GivesItsKindOfNumber) {
  const RandomCase& c = GetParam();
  FormulaSlot slot = Translated("rnd(x)");
  // One generator serves the whole loop. A new one for each draw would restart the sequence and
  // return the same number 400 times.
  RandomGenerator random;
  EvalBindings bindings;
  bindings.variable = c.argument;
  std::set<double> seen;
  for (int n = 0; n < 400; ++n) {
    const EvalResult result = EvaluateFormula(slot, bindings, random);
    ASSERT_TRUE(result.defined);
    EXPECT_GE(result.value, 0);
    if (c.whole) {
      EXPECT_EQ(result.value, std::trunc(result.value));
      // The bound is truncated as well: 6.5 gives 0 to 5, just as 6 does.
      EXPECT_LT(result.value, std::trunc(c.argument));
    } else {
      EXPECT_LT(result.value, 1);
    }
    seen.insert(result.value);
  }
  // Only short ranges can be expected to come up in full: 400 draws are ample for six values but
  // can't cover 32767. The sequence is the same in each run, so the outcome does not vary by
  // chance.
  if (c.whole && c.argument < 10) {
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.argument));  // every value comes up
  } else {
    // For wide ranges and reals it is enough that the draws vary; a generator stuck in a short
    // cycle fails here.
    EXPECT_GT(seen.size(), 100u);
  }
}

// The cases bracket the whole-number kind: 2 and 32767 still belong to it, while 1.99 and 32768
// give reals, as do 1 and negative arguments.
INSTANTIATE_TEST_SUITE_P(
    Rnd, Random,
    ::testing::Values(RandomCase{"Six", 6, true}, RandomCase{"Two", 2, true},
                      RandomCase{"SixAndAHalf", 6.5, true}, RandomCase{"Largest", 32767, true},
                      RandomCase{"One", 1, false}, RandomCase{"BelowTwo", 1.99, false},
                      RandomCase{"PastLargest", 32768, false}, RandomCase{"Forty000", 40000, false},
                      RandomCase{"Negative", -5, false}),
    parta::testing::CaseName());

// Generators start alike and stay in step as long as they are asked for the same draws. The last
// check compares the first whole number of two fresh ones.
TEST(Random, SameSequenceAtEveryStart) {
  RandomGenerator first;
  RandomGenerator second;
  for (int n = 0; n < 50; ++n) EXPECT_EQ(first.NextReal(), second.NextReal());
  RandomGenerator third;
  EXPECT_EQ(third.NextWhole(100), RandomGenerator().NextWhole(100));
}

}  // namespace
}  // namespace parta::plotter
