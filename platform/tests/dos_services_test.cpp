/*
 * Runs small programs against the DOS calls for the current drive and directory, for stopping with
 * an error code, and for bytes in low memory. The fixture maps C and D to two temporary host
 * directories, and each test passes its body to RunBody with those settings. Results of single
 * calls are checked inside the body, while the program lives. What outlasts it, such as the exit
 * code, last directory, screen and request bytes, is read from the RunResult afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "parta/cp866.h"
#include "parta/dos.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using testing::RunBody;
using testing::TempDir;

class DosServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are in mixed case on disk while the tests ask in other cases, so GetDir must give
    // the spelling of the disk.
    fs::create_directories(dir_.path() / "c" / "Lessons" / "sub");
    fs::create_directories(dir_.path() / "d" / "Pics");
    settings_ = Settings::headless(dir_.path() / "c", "");
    settings_.drives['D'] = dir_.path() / "d";
  }

  TempDir dir_;
  Settings settings_;
};

TEST_F(DosServicesTest, ChDirMovesWithinADriveAndGetDirSpellsAsOnDisk) {
  const RunResult r = RunBody(settings_, [] {
    EXPECT_EQ(dos::GetDir(), "C:\\"_cp);
    EXPECT_EQ(dos::ChDir("LESSONS\\SUB"), 0);
    EXPECT_EQ(dos::GetDir(), "C:\\Lessons\\sub"_cp);
    EXPECT_EQ(dos::ChDir(".."), 0);
    EXPECT_EQ(dos::GetDir(), "C:\\Lessons"_cp);
    EXPECT_EQ(dos::ChDir("\\missing"), 3);
    EXPECT_EQ(dos::ChDir(""), 3);
    // From C:\Lessons the first ".." reaches the root and the second would go above it. The whole
    // move is refused and the directory stays.
    EXPECT_EQ(dos::ChDir("..\\.."), 3);
    EXPECT_EQ(dos::GetDir(), "C:\\Lessons"_cp);
  });
  EXPECT_EQ(r.dos_dir, "C:\\Lessons");
  EXPECT_EQ(r.host_dir, dir_.path() / "c" / "Lessons");
}

TEST_F(DosServicesTest, ChDirWithADriveLetterMakesThatDriveCurrent) {
  const RunResult r = RunBody(settings_, [] {
    EXPECT_EQ(dos::ChDir("c:lessons"), 0);
    EXPECT_EQ(dos::ChDir("d:\\pics"), 0);
    // Drives count from A = 0, so 2 is C, 3 is D and 4 is E.
    EXPECT_EQ(dos::GetDisk(), 3);
    EXPECT_EQ(dos::GetDir(), "D:\\Pics"_cp);
    EXPECT_EQ(dos::ChDir("E:\\"), 15);
    EXPECT_EQ(dos::GetDisk(), 3);
    dos::SetDisk(2);
    EXPECT_EQ(dos::GetDir(), "C:\\Lessons"_cp);  // each drive keeps its directory
    dos::SetDisk(4);                             // E is not mapped
    dos::SetDisk(-1);
    EXPECT_EQ(dos::GetDisk(), 2);
    dos::SetDisk(3);
  });
  EXPECT_EQ(r.drive, 'D');
  EXPECT_EQ(r.dos_dir, "D:\\Pics");
  EXPECT_EQ(r.host_dir, dir_.path() / "d" / "Pics");
}

TEST_F(DosServicesTest, StartDirectoriesResolveOnDiskOrFallBackToTheRoot) {
  settings_.cwd['C'] = "\\LESSONS\\SUB";
  settings_.cwd['D'] = "\\gone";
  RunBody(settings_, [] {
    EXPECT_EQ(dos::GetDir(), "C:\\Lessons\\sub"_cp);
    dos::SetDisk(3);
    EXPECT_EQ(dos::GetDir(), "D:\\"_cp);
  });
}

TEST_F(DosServicesTest, RunErrorWritesTheStopLineAndEndsWithTheCode) {
  ::testing::internal::CaptureStderr();
  const RunResult r = RunBody(settings_, [] {
    dos::RunError(160, "Печать"_cp);
    ADD_FAILURE() << "RunError returned";
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.exit_code, 160);
  // The screen holds one CP866 byte per cell, so byte i belongs in column i. The six Cyrillic
  // letters take 6 bytes here but 12 in the UTF-8 text looked for on stderr.
  const std::string line = "Runtime error 160 at Печать."_cp.bytes();
  for (std::size_t i = 0; i < line.size(); ++i)
    EXPECT_EQ(r.frame.cell(static_cast<int>(i), 0).ch, static_cast<std::uint8_t>(line[i]));
  EXPECT_EQ(r.frame.cursor_y, 1);
  EXPECT_NE(err.find("Runtime error 160 at Печать.\n"), std::string::npos) << err;
}

TEST_F(DosServicesTest, CheckPassesZeroAndStopsOnAnError) {
  const RunResult r = RunBody(settings_, [] {
    dos::Check(0, "A");
    dos::Check(2, "B");
  });
  // A Check that stopped on zero would have ended the run before the 2.
  EXPECT_EQ(r.exit_code, 2);
}

TEST_F(DosServicesTest, LowMemoryHoldsTheFirstFourKilobytes) {
  const RunResult r = RunBody(settings_, [] {
    dos::PokeByte(0x0000, 0x0510, 3);
    dos::PokeByte(0x0051, 0x0001, 'A');  // the same memory as 0000:0511
    dos::PokeByte(0x0000, 0x0512, 'B');
    EXPECT_EQ(dos::PeekByte(0x0000, 0x0511), 'A');
    dos::PokeByte(0x00FF, 0x000F, 9);  // 0x0FFF, the last byte
    EXPECT_EQ(dos::PeekByte(0x0000, 0x0FFF), 9);
    dos::PokeByte(0x0100, 0x0000, 7);  // 0x1000: beyond, ignored
    // 0xFFFF * 16 + 0xFFFF = 0x10FFEF, far past the last held byte 0x0FFF.
    dos::PokeByte(0xFFFF, 0xFFFF, 7);
    EXPECT_EQ(dos::PeekByte(0x0100, 0x0000), 0);
    EXPECT_EQ(dos::PeekByte(0xFFFF, 0xFFFF), 0);
  });
  // The first three bytes are those poked at 0x0510 to 0x0512; the fourth was not poked and is 0.
  EXPECT_EQ(r.request, (std::vector<std::uint8_t>{3, 'A', 'B', 0}));
}

}  // namespace
}  // namespace parta
