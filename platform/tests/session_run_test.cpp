#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "harness.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/session.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::read_file;
using testing::RunBody;
using testing::TempDir;

// Leaves "LESSN1.EXE" as the start request, the way the menu does.
void leave_request() {
  // The request is a length byte at 0:0510 with the characters from 0:0511 on: here 10, then 'L'
  // to 'E' at 0x511 to 0x51A. Exit code 1 has to go with it, or no hand-off file is written.
  const std::string name = "LESSN1.EXE";
  dos::PokeByte(0, 0x510, static_cast<std::uint8_t>(name.size()));
  for (std::size_t i = 0; i < name.size(); ++i)
    dos::PokeByte(0, static_cast<std::uint16_t>(0x511 + i), static_cast<std::uint8_t>(name[i]));
  dos::ExitProgram(1);
}

TEST(SessionRun, NormalReturnIsExitZeroAndKeepsTheScreen) {
  TempDir dir;
  const RunResult r = RunBody(dir.path(), "", [] { crt::Write("Hi"); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.frame.cell(0, 0).ch, 'H');
  EXPECT_EQ(r.frame.cell(1, 0).ch, 'i');
  EXPECT_EQ(r.drive, 'C');
  EXPECT_EQ(r.dos_dir, "C:\\");
  EXPECT_EQ(r.host_dir, dir.path());
  // No request was poked: length 0, followed by the closing zero byte.
  EXPECT_EQ(r.request, (std::vector<std::uint8_t>{0, 0}));
}

TEST(SessionRun, ExitProgramGivesItsCode) {
  TempDir dir;
  EXPECT_EQ(RunBody(dir.path(), "", [] { dos::ExitProgram(10); }).exit_code, 10);
}

TEST(SessionRun, EndSnapshotOnlyWithASnapshotDirectory) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "");
  std::filesystem::create_directory(dir.path() / "snaps");
  s.snap_dir = dir.path() / "snaps";
  RunBody(std::move(s), [] { crt::Write("bye"); });
  EXPECT_EQ(read_file(dir.path() / "snaps" / "end.txt").substr(0, 4), "bye ");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "snaps" / "end.attr"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "snaps" / "end.png"));
}

TEST(SessionRun, HandoffLinesOnExitCodeOne) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "");
  s.handoff = dir.path() / "handoff.txt";
  const RunResult r = RunBody(std::move(s), leave_request, true);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::uint8_t> request = {10,  'L', 'E', 'S', 'S', 'N',
                                             '1', '.', 'E', 'X', 'E', 0};
  EXPECT_EQ(r.request, request);
  // The request line is the same 12 bytes in hex: 0a is the length 10, 4c is 'L', and 00 closes
  // it.
  EXPECT_EQ(read_file(dir.path() / "handoff.txt"),
            "request=0a4c4553534e312e45584500\n"
            "program=LESSN1.EXE\n"
            "drive=C\n"
            "directory=" +
                dir.path().string() + "\n");
}

TEST(SessionRun, HandoffNeedsTheFlagAndExitCodeOneAndDropsAStaleFile) {
  TempDir dir;
  const auto file = dir.path() / "handoff.txt";
  Settings s = Settings::headless(dir.path(), "");
  s.handoff = file;

  // s is copied here, not moved, because the second run needs it again.
  RunBody(s, leave_request, false);  // a program that does not hand off
  EXPECT_FALSE(std::filesystem::exists(file));

  // An old file is planted first: exit code 10 hands nothing on, and the file must not survive to
  // be taken for this run's request.
  std::ofstream(file) << "request=00\n";
  RunBody(
      s, [] { dos::ExitProgram(10); }, true);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(SessionRun, AStartRequestThatCannotBeHandedOnIsNoStart) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "a directory");
  // One place is itself a folder, the other lies in a folder that does not exist, so neither can
  // be opened for writing.
  for (const auto& place : {dir.path() / "a directory", dir.path() / "no such dir" / "h"}) {
    Settings s = Settings::headless(dir.path(), "");
    s.handoff = place;
    ::testing::internal::CaptureStderr();
    const RunResult r = RunBody(std::move(s), leave_request, true);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write the start request"),
              std::string::npos);
    EXPECT_EQ(r.exit_code, kExitNoStart) << place;
  }
  // Clearing away a stale hand-off file must not delete a folder of that name.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a directory"));
}

TEST(SessionRun, KeyScriptsAndTheSoundLogThatCannotBeUsedAreSettingErrors) {
  TempDir dir;
  Settings huge = Settings::headless(dir.path(), "");
  // The empty script text is taken out so that the keys path is used. /dev/zero never ends, so
  // reading it to the end would never return.
  huge.key_text.reset();
  huge.keys = "/dev/zero";
  EXPECT_THROW(Session(std::move(huge), std::make_unique<HeadlessHost>()), std::invalid_argument);
  Settings log = Settings::headless(dir.path(), "");
  log.sound_log = dir.path() / "no such dir" / "sound.log";
  EXPECT_THROW(Session(std::move(log), std::make_unique<HeadlessHost>()), std::invalid_argument);
}

TEST(SessionRun, ProgramNameIsConvertedToUtf8) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "");
  s.handoff = dir.path() / "h";
  RunBody(
      std::move(s),
      [] {
        // CP866 holds Я in one byte, so the length is 2, while the hand-off file has it as two
        // UTF-8 bytes.
        dos::PokeByte(0, 0x510, 2);
        dos::PokeByte(0, 0x511, static_cast<std::uint8_t>("Я"_cp[0]));
        dos::PokeByte(0, 0x512, 'x');
        dos::ExitProgram(1);
      },
      true);
  EXPECT_NE(read_file(dir.path() / "h").find("\nprogram=Яx\n"), std::string::npos);
}

TEST(SessionRun, OneScriptDrivesTheProgramsInTurn) {
  TempDir dir;
  Session session(Settings::headless(dir.path(), "\"a\" \"b\""), std::make_unique<HeadlessHost>());
  const ProgramInfo echo{"echo", "Echo", [] { crt::WriteChar(static_cast<char>(crt::ReadKey())); }};
  EXPECT_EQ(session.run(echo).frame.cell(0, 0).ch, 'a');
  const RunResult second = session.run(echo);
  EXPECT_EQ(second.frame.cell(0, 0).ch, 'b');  // and a fresh screen: nothing else written
  EXPECT_EQ(second.frame.cell(1, 0).ch, ' ');
  // The two runs above used up both keys, so this read finds none.
  EXPECT_EQ(session.run(echo).exit_code, kExitScriptExhausted);
}

TEST(SessionRun, BadScriptOrUnreadableKeyFileFailsTheSession) {
  TempDir dir;
  EXPECT_THROW(
      Session(Settings::headless(dir.path(), "Enter Bogus"), std::make_unique<HeadlessHost>()),
      std::invalid_argument);
  Settings s = Settings::headless(dir.path(), "");
  s.key_text.reset();
  s.keys = dir.path() / "missing.keys";
  EXPECT_THROW(Session(std::move(s), std::make_unique<HeadlessHost>()), std::invalid_argument);
}

}  // namespace
}  // namespace parta
