// The lexer of the formula language: reads one token per call from a working
// copy of a slot's text, blanking each token's characters once read.
#pragma once

#include <string>

#include "parta/plotter/formula.h"
#include "parta/plotter/tokens.h"

namespace parta::plotter {

struct LexToken {
  TokenClass token_class = TokenClass::CloseOrEnd;
  std::uint8_t token = kNoToken;  // kNoToken for the end of the text
  int start = 0;                  // 1-based position of the first character
  int length = 0;
};

class Lexer {
 public:
  // The slot's text may be rewritten by the literal range check.
  Lexer(FormulaSlot& slot, CoordinateSystem system);

  // The next token; false on an error (and then no further calls).
  bool Next(LexToken& token);

  // The 1-based position of the next character to read.
  int Position() const { return position_; }
  bool EndReported() const { return end_reported_; }
  // The class of the token read before the current one.
  TokenClass Previous() const { return previous_; }

 private:
  bool ReadKeyword(LexToken& token);
  bool ReadLiteral(LexToken& token);
  char At(int position) const;  // '\0' past the end

  FormulaSlot& slot_;
  CoordinateSystem system_;
  std::string work_;
  int position_ = 1;
  bool end_reported_ = false;
  TokenClass previous_ = TokenClass::StartClass;
  TokenClass last_ = TokenClass::StartClass;
};

// Whether the identifier (tokens "x" to "t") may be used in the system.
bool IdentifierAvailable(std::uint8_t token, CoordinateSystem system);

// The value of a literal's characters: digits, an optional fraction, an
// optional exponent, as the lexer accepts them. False when the characters are
// not such a literal.
bool LiteralValue(std::string_view chars, double& value);

}  // namespace parta::plotter
