// Operator-precedence translation of a formula into postfix code.
#include <array>

#include "lexer.h"
#include "parta/plotter/formula.h"
#include "parta/plotter/tokens.h"

namespace parta::plotter {

namespace {

enum class Action : std::uint8_t { Shift, Reduce, Match, Error };

constexpr Action S = Action::Shift;
constexpr Action R = Action::Reduce;
constexpr Action M = Action::Match;
constexpr Action E = Action::Error;

// `PrecedenceTable`: the action by the class of the stack's top entry (row)
// and the class of the current token (column), both numbered as TokenClass.
// A closing parenthesis is never pushed, so its row is never used.
constexpr std::array<std::array<Action, 8>, 8> PrecedenceTable = {{
    //  (  )/end  ^  mul add sign fn operand
    {S, M, S, S, S, S, S, S},  // OpenParen and the bottom entry
    {E, E, E, E, E, E, E, E},  // CloseOrEnd
    {S, R, R, R, R, S, S, S},  // PowerOp
    {S, R, S, R, R, S, S, S},  // MulOp
    {S, R, S, S, R, S, S, S},  // AddOp
    {S, R, R, R, R, S, S, S},  // SignOp
    {S, R, R, R, R, S, S, S},  // FunctionName
    {E, R, R, R, R, S, S, E},  // Operand
}};

// One for the bottom entry and one per character of the longest text.
constexpr std::size_t kParseStackSize = kMaxFormulaLength + 1;

class CodeWriter {
 public:
  explicit CodeWriter(FormulaSlot& slot) : slot_(slot) {}
  bool Put(std::uint8_t byte) {
    if (slot_.code_length >= kMaxCodeLength) return false;
    slot_.code[slot_.code_length++] = byte;
    return true;
  }
  // The code of a reduced entry.
  bool Emit(const LexToken& entry) {
    switch (entry.token_class) {
      case TokenClass::SignOp:
        return entry.token == kPlus || Put(kOpNegate);
      case TokenClass::Operand:
        if (entry.token == kLiteral) {
          return Put(kOpLiteral) && Put(static_cast<std::uint8_t>(entry.start)) &&
                 Put(static_cast<std::uint8_t>(entry.length));
        }
        return Put(entry.token);
      default:
        return Put(entry.token);
    }
  }

 private:
  FormulaSlot& slot_;
};

}  // namespace

CompileResult CompileFormula(FormulaSlot& slot, CoordinateSystem system) {
  slot.code_length = 0;
  if (slot.text.size() > kMaxFormulaLength) {
    return {false, static_cast<int>(kMaxFormulaLength) + 1};
  }
  Lexer lexer(slot, system);
  CodeWriter code(slot);
  std::array<LexToken, kParseStackSize> stack{};
  std::size_t depth = 0;
  stack[depth++] = LexToken{TokenClass::OpenParen, kNoToken, 0, 0};

  LexToken current;
  bool error = !lexer.Next(current);
  while (!error && depth > 0) {
    const auto row = static_cast<std::size_t>(stack[depth - 1].token_class);
    const auto column = static_cast<std::size_t>(current.token_class);
    switch (PrecedenceTable[row][column]) {
      case Action::Shift:
        if (depth == kParseStackSize) {
          error = true;
          break;
        }
        stack[depth++] = current;
        error = !lexer.Next(current);
        break;
      case Action::Reduce:
        --depth;
        error = !code.Emit(stack[depth]);
        break;
      case Action::Match:
        --depth;
        if (depth > 0) error = !lexer.Next(current);
        break;
      case Action::Error:
        error = true;
        break;
    }
  }
  const bool ended_well =
      lexer.Previous() == TokenClass::CloseOrEnd || lexer.Previous() == TokenClass::Operand;
  if (!error && lexer.EndReported() && ended_well) return {true, 0};
  slot.code_length = 0;
  return {false, lexer.Position()};
}

}  // namespace parta::plotter
