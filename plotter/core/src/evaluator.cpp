// Guarded evaluation of postfix code. Every step checks its operands so that
// no intermediate result reaches 1.7e38 in magnitude; a step that cannot be
// carried out makes the point undefined.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "lexer.h"
#include "parta/plotter/formula.h"
#include "parta/plotter/tokens.h"

namespace parta::plotter {

namespace {

// Two operands at this limit add up to 1e38, still below kRealRange.
constexpr double kSumLimit = 5e37;       // operands of "+" and "-"
// e^87.3 is about 8.2e37, which leaves a margin below kRealRange for rounding in the logarithms.
constexpr double kLogOverflow = 87.3;    // logarithm of a product, quotient or power
constexpr double kLogUnderflow = -86.3;  // a power below this is 0
constexpr double kExpUnderflow = -87;    // "exp" below this is 0
constexpr double kWholeLimit = 32766;    // operands of "div" and "mod"
// The square of this limit is 8.1e37.
constexpr double kSqrLimit = 9e18;
constexpr double kRndWholeFrom = 2;
constexpr double kRndWholeTo = 32767;

constexpr std::size_t kValueStackSize = 21;

// What the guards promise: every value on the stack stays finite and below
// the range of the reals the plotter was designed for.
constexpr double kRealRange = 1.7e38;
[[maybe_unused]] bool InRange(double v) { return std::isfinite(v) && std::fabs(v) < kRealRange; }

// The size of the product is judged from the logarithms before multiplying. For 1e19 * 1e19 the
// sum is about 87.5, so the result is undefined, while 1e18 * 1e19 gives about 85.2 and passes.
// Zero is handled first, so no logarithm of 0 is taken.
std::optional<double> Multiply(double a, double b) {
  if (a == 0 || b == 0) return 0.0;
  if (std::log(std::fabs(a)) + std::log(std::fabs(b)) > kLogOverflow) return std::nullopt;
  return a * b;
}

std::optional<double> Divide(double a, double b) {
  if (b == 0) return std::nullopt;
  if (a == 0) return 0.0;
  if (std::log(std::fabs(a)) - std::log(std::fabs(b)) > kLogOverflow) return std::nullopt;
  return a / b;
}

std::optional<double> Sum(double a, double b, bool subtract) {
  if (std::fabs(a) > kSumLimit || std::fabs(b) > kSumLimit) return std::nullopt;
  return subtract ? a - b : a + b;
}

// "div" and "mod" on the operands truncated toward zero.
std::optional<double> WholeDivision(double a, double b, bool remainder) {
  // The limit comes before the casts, so both operands fit an int. Truncation makes 7.9 div 2.9
  // equal to 7 / 2 = 3 with mod 1, and -7 div 2 equal to -3 with mod -1. A divisor between -1 and
  // 1 truncates to 0 and makes the point undefined.
  if (std::fabs(a) > kWholeLimit || std::fabs(b) > kWholeLimit) return std::nullopt;
  const auto whole_a = static_cast<int>(std::trunc(a));
  const auto whole_b = static_cast<int>(std::trunc(b));
  if (whole_b == 0) return std::nullopt;
  const int quotient = whole_a / whole_b;
  return static_cast<double>(remainder ? whole_a - quotient * whole_b : quotient);
}

// Always through e^(b ln a), whole exponents included.
std::optional<double> Power(double a, double b) {
  bool negative = false;
  // Only a whole exponent allows a negative base: the sign is set aside and the logarithm works on
  // the magnitude. For (-2)^3, t = 3 ln 2, about 2.08, and the result of about 8 is negated. With
  // a fractional exponent a negative base stays negative and ends as undefined below.
  if (b == std::round(b)) {
    negative = a < 0 && std::fmod(b, 2.0) != 0;
    a = std::fabs(a);
  }
  if (a > 0) {
    const double t = b * std::log(a);
    if (t < kLogUnderflow) return 0.0;
    if (t > kLogOverflow) return std::nullopt;
    const double result = std::exp(t);
    return negative ? -result : result;
  }
  if (a < 0) return std::nullopt;
  return 0.0;
}

std::optional<double> Exp(double x) {
  if (x > kLogOverflow) return std::nullopt;
  if (x < kExpUnderflow) return 0.0;
  return std::exp(x);
}

// tg is s / c and ctg c / s, guarded like a quotient.
std::optional<double> Tangent(double x, bool cotangent) {
  double s = std::sin(x);
  double c = std::cos(x);
  // After the swap one set of checks serves both functions: tg 0 has s = 0 and gives 0, while ctg
  // 0 has c = 0 and is undefined.
  if (cotangent) std::swap(s, c);
  if (c == 0) return std::nullopt;
  if (s == 0) return 0.0;
  if (std::log(std::fabs(s)) - std::log(std::fabs(c)) > kLogOverflow) return std::nullopt;
  return s / c;
}

double Random(double x, RandomGenerator& random) {
  // rnd(6.9) yields a whole number from 0 to 5. Outside 2 to 32767 the argument has no influence
  // and a real number is drawn instead.
  if (x >= kRndWholeFrom && x <= kRndWholeTo) {
    return random.NextWhole(static_cast<int>(std::trunc(x)));
  }
  return random.NextReal();
}

std::optional<double> Function(std::uint8_t op, double x, RandomGenerator& random) {
  switch (op) {
    case kAbs:
      return std::fabs(x);
    case kArctan:
      return std::atan(x);
    case kCos:
      return std::cos(x);
    case kExp:
      return Exp(x);
    case kLn:
      if (x <= 0) return std::nullopt;
      return std::log(x);
    case kSin:
      return std::sin(x);
    case kSqrt:
      if (x < 0) return std::nullopt;
      return std::sqrt(x);
    case kSqr:
      if (std::fabs(x) > kSqrLimit) return std::nullopt;
      return x * x;
    case kTg:
      return Tangent(x, false);
    case kCtg:
      return Tangent(x, true);
    case kRnd:
      return Random(x, random);
    default:
      return std::nullopt;
  }
}

std::optional<double> Infix(std::uint8_t op, double a, double b) {
  switch (op) {
    case kPower:
      return Power(a, b);
    case kMultiply:
      return Multiply(a, b);
    case kDivide:
      return Divide(a, b);
    case kPlus:
      return Sum(a, b, false);
    case kMinus:
      return Sum(a, b, true);
    case kDiv:
      return WholeDivision(a, b, false);
    case kMod:
      return WholeDivision(a, b, true);
    default:
      return std::nullopt;
  }
}

}  // namespace

double RandomGenerator::NextReal() { return static_cast<double>(engine_()) / 4294967296.0; }

double RandomGenerator::NextWhole(int n) { return std::floor(NextReal() * n); }

// Runs the postfix code on a value stack: operands are pushed, a function or sign change replaces
// the top, and an infix operator replaces the top two entries by one. For x*2+1 with x = 4 the
// stack goes 4; 4, 2; 8; 8, 1; 9. Any failed step returns at once with an undefined result, so
// partial values never reach the caller.
EvalResult EvaluateFormula(const FormulaSlot& slot, const EvalBindings& bindings,
                           RandomGenerator& random) {
  std::array<double, kValueStackSize> stack{};
  std::size_t depth = 0;
  const std::size_t length = std::min<std::size_t>(slot.code_length, kMaxCodeLength);
  for (std::size_t at = 0; at < length; ++at) {
    const std::uint8_t op = slot.code[at];
    std::optional<double> pushed;
    if (op == kOpLiteral) {
      // A literal takes two further code bytes, the 1-based start and the length of its characters
      // in slot.text. The number is read from the text on every evaluation, so text and code must
      // stay in step.
      if (at + 2 >= length) return {};
      const std::size_t start = slot.code[at + 1];
      const std::size_t count = slot.code[at + 2];
      at += 2;
      // The test for start < 1 must come first, because start - 1 is unsigned and would wrap
      // around for 0.
      if (start < 1 || start - 1 + count > slot.text.size()) return {};
      double value = 0;
      if (!LiteralValue(std::string_view(slot.text).substr(start - 1, count), value)) return {};
      pushed = value;
    } else if (op == kPi) {
      pushed = std::numbers::pi;
    } else if (op == kX || op == kT) {
      pushed = bindings.variable;
    } else if (op == kY1 || op == kT1) {
      // One undefined input makes the whole point undefined, even if its value would later be
      // multiplied by 0.
      if (!bindings.first_defined) return {};
      pushed = bindings.first;
    } else if (op == kY2 || op == kT2) {
      if (!bindings.second_defined) return {};
      pushed = bindings.second;
    }
    // An empty pushed means the operation is no operand; it then takes its arguments from the
    // stack below.
    if (pushed) {
      if (depth == kValueStackSize) return {};
      assert(InRange(*pushed));
      stack[depth++] = *pushed;
      continue;
    }
    if (op == kOpNegate || IsFunction(op)) {
      if (depth < 1) return {};
      double& top = stack[depth - 1];
      if (op == kOpNegate) {
        // Negation keeps the magnitude, so it needs no range check.
        top = -top;
        continue;
      }
      const auto result = Function(op, top, random);
      if (!result) return {};
      assert(InRange(*result));
      top = *result;
      continue;
    }
    if (depth < 2) return {};
    const auto result = Infix(op, stack[depth - 2], stack[depth - 1]);
    if (!result) return {};
    assert(InRange(*result));
    --depth;
    stack[depth - 1] = *result;
  }
  // Well-formed code leaves exactly one value. Empty code leaves none, so it gives an undefined
  // point.
  if (depth != 1) return {};
  return {true, stack[0]};
}

}  // namespace parta::plotter
