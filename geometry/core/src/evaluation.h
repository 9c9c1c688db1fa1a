// The evaluation of one statement: the group stack, the values being built in
// working entries, and the construction and keyword steps run when a group
// closes. It lives for one statement.
#pragma once

#include <array>
#include <string>

#include "parta/geometry/interpreter.h"
#include "parta/geometry/statement_reader.h"
#include "parta/geometry/window.h"
#include "step.h"

namespace parta::geometry {

class Interpreter::Evaluation : public TokenOperations {
 public:
  Evaluation(ObjectTable& table, Drawing& drawing, RandomSource& random);

  bool IsDefined(std::string_view name) const override { return table_.Find(name) != 0; }
  void ClearDrawing() override;
  void Stop() override { stop_ = true; }
  void BeginDescription(std::string_view name, Keyword keyword) override;
  ErrorCode OpenGroup() override;
  ErrorCode CloseGroup() override;
  ErrorCode Comma() override;
  ErrorCode Number(double value) override;
  ErrorCode RandomNumber() override;
  ErrorCode PickedPoint() override;
  ErrorCode Name(std::string_view name) override;
  int OpenLevels() const override { return level_ + 1; }
  bool DescriptionComplete() const override { return complete_; }

  bool stopped() const { return stop_; }
  bool cleared() const { return cleared_; }
  const std::string& name() const { return name_; }

 private:
  struct Group {
    int result = 0;  // the working entry that receives the group's object
    int count = 0;
    std::array<int, kMaxArguments> arguments{};
  };

  // The next working index moves down one; it must stay above the named area.
  ErrorCode TakeWorkingEntry();
  ErrorCode AddArgument(int index);
  ErrorCode ClosePendingValue();
  ErrorCode AppendNumber(double value);

  // The two steps of a closing group (step.h): the construction that fills
  // `result` from the group's arguments, and the statement keyword's own work
  // on the statement's object.
  ErrorCode ConstructionStep(const Group& group, Signature signature, GeoObject& result);
  ErrorCode KeywordStep(Signature signature, GeoObject& result);

  ObjectTable& table_;
  Drawing& drawing_;
  RandomSource& random_;

  std::string name_;
  Keyword keyword_ = Keyword::None;
  std::array<Group, kMaxGroupLevels> groups_{};
  int level_ = -1;
  int next_working_ = ObjectTable::kResultIndex;
  bool operand_allowed_ = true;
  bool fresh_value_ = true;
  bool complete_ = false;
  StepState step_state_;
  bool stop_ = false;
  bool cleared_ = false;
};

}  // namespace parta::geometry
