// The formula language of the plotter: eight formula slots, the translation of
// a slot's text into postfix code, and the guarded evaluation of that code at
// one point. Evaluation never fails loudly: a step that cannot be carried out
// makes the value undefined at that point.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace parta::plotter {

enum class CoordinateSystem : std::uint8_t { Cartesian, Polar, Parametric };

constexpr int kSlotCount = 8;
constexpr std::size_t kMaxFormulaLength = 32;  // characters of a slot text
constexpr std::size_t kMaxCodeLength = 71;     // bytes of postfix code

// The slots in their fixed order.
constexpr int kSlotY1 = 0;
constexpr int kSlotY2 = 1;
constexpr int kSlotY3 = 2;
constexpr int kSlotR = 3;
constexpr int kSlotT1 = 4;
constexpr int kSlotT2 = 5;
constexpr int kSlotX = 6;
constexpr int kSlotY = 7;

// What the screens and the printout show for each slot ("Y1", " R", "t1", ...).
std::string_view SlotLabel(int slot);
// The coordinate system whose formulas the slot holds.
CoordinateSystem SlotSystem(int slot);

// Postfix operation numbers: the token number of the operator, function or
// operand, except that a sign "-" is `kOpNegate` and a sign "+" emits nothing.
// A literal is three bytes: `kOpLiteral`, the 1-based position of its first
// character in the slot text, its length.
constexpr std::uint8_t kOpNegate = 1;
constexpr std::uint8_t kOpLiteral = 28;

// `FormulaSlot`: one formula. The text is CP866, at most 32 characters; the
// code is valid from a successful CompileFormula until the text is translated
// again. The caller keeps `enabled` (set to the result of CompileFormula,
// cleared when the system or the bounds change).
struct FormulaSlot {
  std::string text;
  bool enabled = false;
  std::array<std::uint8_t, kMaxCodeLength> code{};
  std::uint16_t code_length = 0;
};

// Failure of a translation. The program shows message 3 ("Ошибка в формуле!")
// for 3 seconds; which rule failed is not shown.
constexpr int kFormulaErrorMessage = 3;

struct CompileResult {
  bool ok = false;
  // The 1-based position in the text where the lexer stood when the
  // translation failed (one past the text when the end came too early); 0 when ok.
  int error_position = 0;
  explicit operator bool() const { return ok; }
};

// Translates the slot's text for the coordinate system into the slot's code.
// It may rewrite the characters of an underflowing literal in the slot's text
// with "0" (so "2e-99" becomes "00000"). On failure the code is emptied. It
// does not touch `enabled`.
CompileResult CompileFormula(FormulaSlot& slot, CoordinateSystem system);

// `EvalBindings`: what a formula sees at one point.
struct EvalBindings {
  double variable = 0;  // "x" and "t"
  double first = 0;     // "y1" and "t1"
  bool first_defined = false;
  double second = 0;  // "y2" and "t2"
  bool second_defined = false;
};

// The generator behind "rnd": the same state at every start, so two runs give
// the same sequence. The plotter's state owns one.
class RandomGenerator {
 public:
  // A real in [0, 1), 32 bits of it.
  double NextReal();
  // A whole number from 0 to n - 1 (n >= 1).
  double NextWhole(int n);

 private:
  std::mt19937 engine_;  // default seed
};

struct EvalResult {
  bool defined = false;
  double value = 0;  // meaningless when not defined
};

// Runs the slot's code at one point. Reads the literals again from the slot
// text. Undefined when any step failed or the code is empty.
EvalResult EvaluateFormula(const FormulaSlot& slot, const EvalBindings& bindings,
                           RandomGenerator& random);

}  // namespace parta::plotter
