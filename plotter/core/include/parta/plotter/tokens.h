// The words of the formula language and the classes the parser works with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace parta::plotter {

// Token numbers; also the operation numbers of the postfix code.
enum Token : std::uint8_t {
  kNoToken = 0,
  kOpenParen = 1,
  kCloseParen = 2,
  kPower = 3,
  kMultiply = 4,
  kDivide = 5,
  kPlus = 6,
  kMinus = 7,
  kDiv = 8,
  kMod = 9,
  kAbs = 10,
  kArctan = 11,
  kCos = 12,
  kExp = 13,
  kLn = 14,
  kSin = 15,
  kSqrt = 16,
  kSqr = 17,
  kTg = 18,
  kCtg = 19,
  kRnd = 20,
  kPi = 21,
  kX = 22,
  kY1 = 23,
  kY2 = 24,
  kT1 = 25,
  kT2 = 26,
  kT = 27,
  kLiteral = 28,
};

// `TokenTable`: the texts of tokens 1 to 27, tried in this order; matching is
// case-sensitive. The first text that starts the rest of the line wins, so a
// text must come before every text it is a beginning of ("sqrt" before
// "sqr", "t1" before "t"); the checks below keep that order.
inline constexpr std::array<std::string_view, 28> TokenTable = {
    "",    "(",      ")",   "^",   "*",  "/",   "+",    "-",   "div", "mod",
    "abs", "arctan", "cos", "exp", "ln", "sin", "sqrt", "sqr", "tg",  "ctg",
    "rnd", "pi",     "x",   "y1",  "y2", "t1",  "t2",   "t",
};

namespace detail {
// True when no text hides a later one by being its beginning.
consteval bool NoTextHidesALaterOne() {
  for (std::size_t i = kOpenParen; i <= kT; ++i)
    for (std::size_t j = i + 1; j <= kT; ++j)
      if (TokenTable[j].starts_with(TokenTable[i])) return false;
  return true;
}
}  // namespace detail

static_assert(detail::NoTextHidesALaterOne());
static_assert(TokenTable[kSqrt] == "sqrt" && TokenTable[kSqr] == "sqr" && TokenTable[kPi] == "pi" &&
              TokenTable[kT] == "t");

inline bool IsFunction(std::uint8_t token) { return token >= kAbs && token <= kRnd; }
inline bool IsIdentifier(std::uint8_t token) { return token >= kX && token <= kT; }

// `TokenClass`, numbered as the precedence table uses them.
enum class TokenClass : std::uint8_t {
  OpenParen = 0,  // also the bottom entry of the parse stack
  CloseOrEnd = 1,
  PowerOp = 2,
  MulOp = 3,
  AddOp = 4,  // infix "+" or "-"
  SignOp = 5,
  FunctionName = 6,
  Operand = 7,
  StartClass = 8,  // before the first token
};

}  // namespace parta::plotter
