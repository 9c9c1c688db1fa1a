// Reading a statement: the head, the keyword and the description's tokens.
#include "parta/geometry/statement_reader.h"

#include "parta/geometry/language.h"

namespace parta::geometry {
namespace {

bool StartsToken(char c) {
  return c == '(' || c == ')' || c == ',' || c == '#' || c == '@' || IsDigit(c) || IsLatinLetter(c);
}

}  // namespace

// Reads from left to right and stops at the first error, with its position in the text. The
// operations are called as the tokens are met, so those made before an error have already taken
// effect.
StatementRead ReadStatement(std::string_view text, TokenOperations& ops) {
  StatementRead read;
  auto fail = [&read](ErrorCode error, std::size_t at) {
    read.error = error;
    read.position = at;
    return read;
  };

  std::size_t pos = SkipBlanks(text, 0);
  std::string_view name;
  if (pos < text.size() && IsLatinLetter(text[pos])) {
    const std::size_t end = ReadName(text, pos);
    name = text.substr(pos, end - pos);
    // A repeated name is reported before the "=" is looked for, at the start of the name.
    if (ops.IsDefined(name)) return fail(ErrorCode::NameRepeated, pos);
    pos = SkipBlanks(text, end);
    if (pos >= text.size() || text[pos] != '=') return fail(ErrorCode::Syntax, pos);
    pos = SkipBlanks(text, pos + 1);
  }

  const Keyword keyword = FindKeyword(Cp866View::FromBytes(text.substr(pos)));
  if (keyword == Keyword::None) return fail(ErrorCode::Syntax, pos);
  read.keyword = keyword;
  // These two stand alone: they take no name, and text after them is not read. For the other
  // keywords a name is required.
  const bool control = keyword == Keyword::Clear || keyword == Keyword::Stop;
  if (!name.empty() && control) return fail(ErrorCode::Syntax, pos);
  if (name.empty() && !control) return fail(ErrorCode::MissingIdentifier, pos);
  if (keyword == Keyword::Clear) {
    ops.ClearDrawing();
    return read;
  }
  if (keyword == Keyword::Stop) {
    ops.Stop();
    return read;
  }

  pos = SkipBlanks(text, pos + KeywordText(keyword).size());
  ops.BeginDescription(name, keyword);
  while (pos < text.size() && !ops.DescriptionComplete()) {
    const char c = text[pos];
    // A star ends the description. If groups are still open there, the test after the loop reports
    // the missing parenthesis at the star.
    if (c == '*') break;
    if (ops.OpenLevels() == 0 && c != '(') {
      // Nothing before the first "(" has a meaning.
      return fail(StartsToken(c) ? ErrorCode::MissingOpenParen : ErrorCode::Syntax, pos);
    }
    // pos has moved past the token by the time its error is tested, so the start is kept: an error
    // in a number at positions 5 to 7 is reported at 5.
    const std::size_t at = pos;
    ErrorCode error = ErrorCode::None;
    if (IsDigit(c)) {
      const NumberRead number = ReadNumber(text, pos);
      error = ops.Number(number.value);
      pos = number.end;
    } else if (IsLatinLetter(c)) {
      const std::size_t end = ReadName(text, pos);
      error = ops.Name(text.substr(pos, end - pos));
      pos = end;
    } else {
      switch (c) {
        case '(':
          error = ops.OpenGroup();
          break;
        case ')':
          error = ops.CloseGroup();
          break;
        case ',':
          error = ops.Comma();
          break;
        case '#':
          error = ops.RandomNumber();
          break;
        case '@':
          error = ops.PickedPoint();
          break;
        default:
          return fail(ErrorCode::Syntax, pos);
      }
      // The tokens of this branch are one character long; numbers and names have set pos to their
      // own end.
      ++pos;
    }
    if (error != ErrorCode::None) return fail(error, at);
    pos = SkipBlanks(text, pos);
  }
  // Reached by running out of text, by a star or by completion; only completion is a success.
  if (!ops.DescriptionComplete()) return fail(ErrorCode::MissingCloseParen, pos);
  return read;
}

}  // namespace parta::geometry
