// The words of the formula language and the classes the parser works with.
#pragma once

#include <array>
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
// case-sensitive.
extern const std::array<std::string_view, 28> TokenTable;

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
