/*
 * Splits a slot's text into classified tokens and turns literal text into numbers. Next tries a
 * keyword and then a literal at the current position, and accepts the token only if its class may
 * follow the class before it, so many syntax errors surface here. Reading uses a private copy of
 * the text, but a literal too small to represent is overwritten with zeros in the slot itself. The
 * evaluator reads the same characters again through LiteralValue and so gets 0.
 */
#include "lexer.h"

#include <charconv>
#include <cmath>

namespace parta::plotter {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The range check works in natural logarithms with the decimal exponent
// divided by this rounded log10(e), not the exact 0.434294...
constexpr double kLog10E = 0.4343;
constexpr double kLiteralOverflow = 87.3;
constexpr double kLiteralUnderflow = -86.3;

}  // namespace

// The choice depends on the system and not on the slot, so a formula for t1 may name t1 here;
// ComputeParametricSample binds t1 only after evaluating it.
bool IdentifierAvailable(std::uint8_t token, CoordinateSystem system) {
  switch (system) {
    case CoordinateSystem::Cartesian:
      return token == kX || token == kY1 || token == kY2;
    case CoordinateSystem::Polar:
      return token == kT;
    case CoordinateSystem::Parametric:
      return token == kT1 || token == kT2 || token == kT;
  }
  return false;
}

bool LiteralValue(std::string_view chars, double& value) {
  // Written out as "whole.fraction" with "0" for a missing part, so that
  // "5." and ".5" read like any other literal.
  std::string whole, fraction, exponent;
  std::size_t i = 0;
  while (i < chars.size() && IsDigit(chars[i])) whole += chars[i++];
  if (i < chars.size() && chars[i] == '.') {
    ++i;
    while (i < chars.size() && IsDigit(chars[i])) fraction += chars[i++];
  }
  if (whole.empty() && fraction.empty()) return false;
  if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E')) {
    ++i;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-')) exponent += chars[i++];
    const std::size_t digits = i;
    while (i < chars.size() && IsDigit(chars[i])) exponent += chars[i++];
    if (i == digits) return false;
  }
  // Trailing characters are refused, so the caller must pass exactly the literal's span.
  if (i != chars.size()) return false;
  std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
  if (!exponent.empty()) text += "e" + exponent;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

Lexer::Lexer(FormulaSlot& slot, CoordinateSystem system)
    : slot_(slot), system_(system), work_(slot.text) {}

// Position 0 wraps to a huge index and also yields '\0', so lookahead needs no bounds check of its
// own.
char Lexer::At(int position) const {
  const auto index = static_cast<std::size_t>(position - 1);
  return index < work_.size() ? work_[index] : '\0';
}

bool Lexer::Next(LexToken& token) {
  previous_ = last_;
  if (end_reported_) return false;
  // The end of the text counts as one token of class CloseOrEnd; a further call returns false.
  if (static_cast<std::size_t>(position_) > work_.size()) {
    end_reported_ = true;
    token = {TokenClass::CloseOrEnd, kNoToken, position_, 0};
    last_ = TokenClass::CloseOrEnd;
    return true;
  }
  token = {TokenClass::CloseOrEnd, kNoToken, position_, 0};
  if (!ReadKeyword(token)) return false;
  if (token.token == kNoToken && (IsDigit(At(position_)) || At(position_) == '.')) {
    if (!ReadLiteral(token)) return false;
  }
  if (token.token == kNoToken) return false;
  // Blanks replace the characters one for one, so positions in the working copy keep matching
  // those in the slot's text.
  for (int k = 0; k < token.length; ++k) {
    work_[static_cast<std::size_t>(token.start - 1 + k)] = ' ';
  }

  // The class follows from the token and the class before it.
  const auto prev = static_cast<int>(previous_);
  // The numbers are TokenClass values. FunctionName (6) is in none of these groups, so only "("
  // can follow a function. "2x" fails because an operand cannot follow an operand.
  const bool after_operand = prev == 1 || prev == 7;
  const bool after_operator = prev == 0 || prev == 2 || prev == 3 || prev == 8;
  const bool operand_may_follow = after_operator || prev == 4 || prev == 5;
  switch (token.token) {
    case kOpenParen:
      if (after_operand) return false;
      token.token_class = TokenClass::OpenParen;
      break;
    case kCloseParen:
    case kPower:
    case kMultiply:
    case kDivide:
    case kDiv:
    case kMod:
      if (!after_operand) return false;
      token.token_class = token.token == kCloseParen ? TokenClass::CloseOrEnd
                          : token.token == kPower    ? TokenClass::PowerOp
                                                     : TokenClass::MulOp;
      break;
    case kPlus:
    case kMinus:
      // A sign is allowed at the start, after "(" and after a power or multiplying operator: the
      // minus in "2*-3" is a SignOp, while the second one in "2--3" is an error.
      if (after_operand) {
        token.token_class = TokenClass::AddOp;
      } else if (after_operator) {
        token.token_class = TokenClass::SignOp;
      } else {
        return false;
      }
      break;
    default:
      if (!operand_may_follow) return false;
      token.token_class = IsFunction(token.token) ? TokenClass::FunctionName : TokenClass::Operand;
      break;
  }
  last_ = token.token_class;
  return true;
}

// False means a keyword was found that cannot stand here; true with kNoToken means there was none
// and a literal may be tried. The first match wins, so a text that begins with another entry's
// text must come earlier in the table.
bool Lexer::ReadKeyword(LexToken& token) {
  const std::string_view rest =
      std::string_view(work_).substr(static_cast<std::size_t>(position_ - 1));
  for (std::uint8_t n = kOpenParen; n <= kT; ++n) {
    if (!rest.starts_with(TokenTable[n])) continue;
    const auto length = static_cast<int>(TokenTable[n].size());
    if (IsFunction(n) && At(position_ + length) != '(') return false;
    if (IsIdentifier(n) && !IdentifierAvailable(n, system_)) return false;
    token.token = n;
    token.length = length;
    position_ += length;
    return true;
  }
  return true;  // no keyword here
}

bool Lexer::ReadLiteral(LexToken& token) {
  const int start = position_;
  int p = position_;
  int whole_digits = 0;
  while (IsDigit(At(p))) ++p, ++whole_digits;
  int fraction_digits = 0;
  if (At(p) == '.') {
    ++p;
    while (IsDigit(At(p))) ++p, ++fraction_digits;
  }
  if (whole_digits == 0 && fraction_digits == 0) return false;
  const int mantissa_end = p;
  bool has_exponent = false;
  int exponent = 0;
  if (At(p) == 'E' || At(p) == 'e') {
    has_exponent = true;
    ++p;
    bool negative = false;
    if (!IsDigit(At(p))) {
      if (At(p) != '+' && At(p) != '-') return false;
      negative = At(p) == '-';
      ++p;
    }
    int digits = 0;
    while (IsDigit(At(p))) {
      // Only two digits are accumulated, so a long run of digits cannot overflow the int; the
      // count then rejects it.
      if (digits < 2) exponent = exponent * 10 + (At(p) - '0');
      ++p, ++digits;
    }
    if (digits < 1 || digits > 2) return false;
    if (negative) exponent = -exponent;
  }
  token.token = kLiteral;
  token.start = start;
  token.length = p - start;
  position_ = p;
  if (!has_exponent) return true;

  double mantissa = 0;
  const auto mantissa_text = std::string_view(work_).substr(
      static_cast<std::size_t>(start - 1), static_cast<std::size_t>(mantissa_end - start));
  if (!LiteralValue(mantissa_text, mantissa)) return false;
  // A zero mantissa skips the logarithm and is handled as an underflow.
  bool underflow = mantissa == 0;
  if (!underflow) {
    // "5e37" gives 1.609 + 37 / 0.4343, about 86.8, and passes; "1e38" gives about 87.5 and is an
    // error. "1e-38" gives about -87.5, so the slot's text gets "00000" in its place; the equal
    // length keeps all later positions valid.
    const double t = std::log(std::fabs(mantissa)) + exponent / kLog10E;
    if (t > kLiteralOverflow) return false;
    underflow = t < kLiteralUnderflow;
  }
  if (underflow) {
    // The stored formula keeps a literal of zeros of the same length.
    for (int k = 0; k < token.length; ++k) {
      slot_.text[static_cast<std::size_t>(start - 1 + k)] = '0';
    }
  }
  return true;
}

}  // namespace parta::plotter
