/*
 * Text calls such as WhereX need a running program; without one the process aborts. The tests
 * leave a run through ReadKey and through an exception, then check that WhereX aborts again. Two
 * endless loops show that a host reporting itself closed ends a busy program.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "machine/machine.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

TEST(MachineBindingDeathTest, PlatformCallOutsideARunAborts) {
  EXPECT_DEATH(crt::WhereX(), "no program runs");
}

TEST(MachineBinding, TheMachineIsUnboundAfterEveryKindOfEnd) {
  TempDir dir;
  testing::RunBody(dir.path(), "", [] { crt::ReadKey(); });  // 253
  EXPECT_THROW(testing::RunBody(dir.path(), "", [] { throw std::runtime_error("bug"); }),
               std::runtime_error);
  EXPECT_DEATH(crt::WhereX(), "no program runs");
}

// A window that the user closes after a number of paced steps.
class ClosingHost : public Host {
 public:
  explicit ClosingHost(long budget) : budget_(budget) {}
  bool live_keyboard() const override { return true; }
  void pace(long cost) override { budget_ -= cost; }
  // Spending the budget exactly leaves 0 and the window open; of 1000, a total cost of 1001 closes
  // it.
  bool closed() const override { return budget_ < 0; }

 private:
  long budget_;
};

TEST(MachineBinding, ClosingTheWindowEndsABusyProgramWith254) {
  TempDir dir;
  const auto draw_forever = [] {
    for (;;) crt::Write("x");
  };
  const auto poll_forever = [] {
    while (!crt::KeyPressed()) {
    }
  };
  // Unary plus turns both lambdas into plain function pointers, giving the braced list one element
  // type.
  for (ProgramMain main : {+draw_forever, +poll_forever}) {
    const RunResult r = testing::RunBody(Settings::headless(dir.path(), ""), main, false,
                                         std::make_unique<ClosingHost>(1000));
    EXPECT_EQ(r.exit_code, kExitWindowClosed);
  }
}

}  // namespace
}  // namespace parta
