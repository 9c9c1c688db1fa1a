#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/session.h"
#include "temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

RunResult run(const std::filesystem::path& dir, const char* keys, ProgramMain main,
              bool handoff = false, Settings* custom = nullptr) {
  Settings s = custom ? *custom : Settings::headless(dir, keys);
  static ProgramInfo info;
  info = ProgramInfo{"test", "Test", main, handoff};
  Session session(std::move(s), std::make_unique<Host>());
  return session.run(info);
}

TEST(SessionRun, NormalReturnIsExitZeroAndKeepsTheScreen) {
  TempDir dir;
  const RunResult r = run(dir.path(), "", [] { crt::Write("Hi"); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.frame.cell(0, 0).ch, 'H');
  EXPECT_EQ(r.frame.cell(1, 0).ch, 'i');
  EXPECT_EQ(r.drive, 'C');
}

TEST(SessionRun, ExitProgramGivesItsCode) {
  TempDir dir;
  EXPECT_EQ(run(dir.path(), "", [] { dos::ExitProgram(10); }).exit_code, 10);
}

}  // namespace
}  // namespace parta
