// Token operations: each token acts at once on the stack of open groups.
#include "evaluation.h"

#include <cmath>

namespace parta::geometry {
namespace {

// Numbers that outgrew the floating point range end the statement as an
// overflow instead of travelling on into later constructions.
bool AllFinite(const GeoObject& o) {
  // Only the first count numbers are checked, so whatever lies in the unused slots cannot raise an
  // overflow.
  for (int i = 0; i < o.count; ++i) {
    if (!std::isfinite(o.numbers[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

}  // namespace

Interpreter::Evaluation::Evaluation(ObjectTable& table, Drawing& drawing, RandomSource& random)
    : table_(table), drawing_(drawing), random_(random) {}

// The drawing is emptied at once, during reading; the flag only lets Interpreter::Execute report
// it in the statement's result.
void Interpreter::Evaluation::ClearDrawing() {
  drawing_.ClearDrawing();
  cleared_ = true;
}

// Working entries are handed out downwards from kResultIndex, so the first group opened after this
// reset receives that entry and its object becomes the statement's object.
void Interpreter::Evaluation::BeginDescription(std::string_view name, Keyword keyword) {
  name_ = std::string(name);
  keyword_ = keyword;
  level_ = -1;
  next_working_ = ObjectTable::kResultIndex;
  operand_allowed_ = true;
  fresh_value_ = true;
  complete_ = false;
}

// Named objects grow upwards from index 1 and working entries grow downwards, so a table full of
// names leaves less room for nesting. The index has already moved when TooManyParameters is
// returned.
ErrorCode Interpreter::Evaluation::TakeWorkingEntry() {
  --next_working_;
  return next_working_ > table_.next_named() ? ErrorCode::None : ErrorCode::TooManyParameters;
}

ErrorCode Interpreter::Evaluation::AddArgument(int index) {
  Group& group = groups_[static_cast<std::size_t>(level_)];
  if (group.count == kMaxArguments) return ErrorCode::TooManyParameters;
  group.arguments[static_cast<std::size_t>(group.count++)] = index;
  return ErrorCode::None;
}

// Numbers are written straight into the entry at next_working_, but become an argument only here.
// fresh_value_ being true means no number is waiting, which also keeps AddArgument from running
// while level_ is still -1.
ErrorCode Interpreter::Evaluation::ClosePendingValue() {
  if (fresh_value_) return ErrorCode::None;
  fresh_value_ = true;
  if (const ErrorCode error = AddArgument(next_working_); error != ErrorCode::None) return error;
  return TakeWorkingEntry();
}

ErrorCode Interpreter::Evaluation::OpenGroup() {
  if (!operand_allowed_) return ErrorCode::MissingCommaOrParen;
  // A waiting value belongs to the enclosing group, so it must be closed before level_ rises;
  // otherwise it would share its entry with the new group's result.
  if (const ErrorCode error = ClosePendingValue(); error != ErrorCode::None) return error;
  if (level_ + 1 == kMaxGroupLevels) return ErrorCode::NestingTooDeep;
  ++level_;
  Group& group = groups_[static_cast<std::size_t>(level_)];
  group.result = next_working_;
  group.count = 0;
  return TakeWorkingEntry();
}

// The pending value stays open across a comma, so 1,2 gathers in one entry as a Point and 1,2,3 as
// a Circle, not as separate arguments.
ErrorCode Interpreter::Evaluation::Comma() {
  operand_allowed_ = true;
  return ErrorCode::None;
}

ErrorCode Interpreter::Evaluation::AppendNumber(double value) {
  GeoObject& entry = table_.entry(next_working_);
  if (fresh_value_) {
    entry = GeoObject{};
    fresh_value_ = false;
  }
  if (entry.count == kMaxNumbers) return ErrorCode::TooManyParameters;
  entry.numbers[static_cast<std::size_t>(entry.count++)] = value;
  // The kind follows the running count: four numbers pass through Number, Point and Circle before
  // the entry ends as a Segment.
  entry.kind = KindForCount(entry.count);
  return ErrorCode::None;
}

ErrorCode Interpreter::Evaluation::Number(double value) {
  if (!operand_allowed_) return ErrorCode::MissingCommaOrParen;
  operand_allowed_ = false;
  return AppendNumber(value);
}

ErrorCode Interpreter::Evaluation::RandomNumber() {
  if (!operand_allowed_) return ErrorCode::MissingCommaOrParen;
  operand_allowed_ = false;
  // Without a uniform function the number is 0.
  const double u = random_.uniform ? random_.uniform() : 0.0;
  return AppendNumber(u * kRandomRange);
}

// A picked point counts as one operand but adds two numbers to the pending value. After five
// numbers x still fits and y fails with TooManyParameters.
ErrorCode Interpreter::Evaluation::PickedPoint() {
  if (!operand_allowed_) return ErrorCode::MissingCommaOrParen;
  operand_allowed_ = false;
  const WorldPoint p = drawing_.PickPoint();
  if (const ErrorCode error = AppendNumber(p.x); error != ErrorCode::None) return error;
  return AppendNumber(p.y);
}

ErrorCode Interpreter::Evaluation::Name(std::string_view name) {
  if (!operand_allowed_) return ErrorCode::MissingCommaOrParen;
  operand_allowed_ = false;
  // Numbers standing before the name become their own argument first, which keeps the arguments in
  // written order.
  if (const ErrorCode error = ClosePendingValue(); error != ErrorCode::None) return error;
  // This comes before the lookup, so a description that uses its own name reports Recursion
  // whether or not the name is already stored.
  if (name == name_) return ErrorCode::Recursion;
  const int index = table_.Find(name);
  if (index == 0) return ErrorCode::UndefinedName;
  // The argument is the named entry itself, so no working entry is used up.
  return AddArgument(index);
}

ErrorCode Interpreter::Evaluation::ConstructionStep(const Group& group, Signature signature,
                                                    GeoObject& result) {
  // Cleared for each closing group, so that KeywordStep sees only what the outermost construction
  // selected.
  step_state_.selected_segment = false;
  const ConstructionRow* row = FindConstruction(signature);
  if (row == nullptr) return ErrorCode::InvalidDescription;
  StepWork work{signature, {}, result, step_state_, drawing_};
  for (int i = 0; i < group.count; ++i) {
    work.arguments[static_cast<std::size_t>(i)] =
        &table_.entry(group.arguments[static_cast<std::size_t>(i)]);
  }
  return RunRow(*row, work);
}

ErrorCode Interpreter::Evaluation::KeywordStep(Signature signature, GeoObject& result) {
  const KeywordRow* row = FindKeywordStep(keyword_, signature, step_state_);
  if (row == nullptr) return ErrorCode::None;
  StepWork work{signature, {}, result, step_state_, drawing_};
  return RunRow(*row, work);
}

// Closes the innermost group: its arguments' kinds form the signature, the signature picks the
// construction, and the object goes to the parent group or, at the outermost level, to the keyword
// step.
ErrorCode Interpreter::Evaluation::CloseGroup() {
  if (const ErrorCode error = ClosePendingValue(); error != ErrorCode::None) return error;
  operand_allowed_ = true;
  const Group group = groups_[static_cast<std::size_t>(level_)];
  // The entries below the group's result are released here but still read by the construction, so
  // nothing may be written to them before it ends. With the outer group at R, an inner one at R-1
  // and its numbers at R-2, the index returns to R-1 and TakeWorkingEntry then moves it to R-2.
  next_working_ = group.result;
  std::array<ObjectKind, kMaxArguments> kinds{};
  for (int i = 0; i < group.count; ++i) {
    kinds[static_cast<std::size_t>(i)] =
        table_.entry(group.arguments[static_cast<std::size_t>(i)]).kind;
  }
  const Signature signature(kinds.data(), static_cast<std::size_t>(group.count));
  --level_;
  GeoObject built;
  if (const ErrorCode error = ConstructionStep(group, signature, built); error != ErrorCode::None) {
    return error;
  }
  if (!AllFinite(built)) return ErrorCode::Overflow;
  table_.entry(group.result) = built;
  if (level_ >= 0) {
    if (const ErrorCode error = AddArgument(group.result); error != ErrorCode::None) return error;
    return TakeWorkingEntry();
  }
  complete_ = true;
  GeoObject& result = table_.entry(ObjectTable::kResultIndex);
  if (const ErrorCode error = KeywordStep(signature, result); error != ErrorCode::None) {
    return error;
  }
  // The keyword step can compute new numbers, so the finite check is repeated on its outcome.
  return AllFinite(result) ? ErrorCode::None : ErrorCode::Overflow;
}

}  // namespace parta::geometry
