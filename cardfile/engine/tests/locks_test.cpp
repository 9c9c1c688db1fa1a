// The engine's hold on its files: another program's lock, a file system
// without locks, and a disk that fills during an addition.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <string>

#include "card_files.h"
#include "engine_harness.h"
#include "parta/cardfile/checker.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

constexpr std::uint16_t kSize = kCardSize;

void MakeCards(const fs::path& dir, int cards) {
  RunInSession(dir, [&] {
    Engine e(kSize);
    e.InitEngine();
    CardFiles files{e};
    files.Make();
    for (int i = 1; i <= cards; ++i) files.Add(i);
    files.Close();
  });
}

CheckReport Check(const fs::path& dir) {
  CheckReport report;
  RunInSession(dir, [&] { report = CheckFiles("CUSPR.DAT", kSize, {{kPhoneCodes, CodeOf}}); });
  return report;
}

struct LockFault {
  const char* name;
  int hook;             // what the lock step gives
  bool opened;          // OpenFile's ResultOK
  std::uint16_t error;  // EngineError after it
  bool told;            // a line on stderr
};
PARTA_PRINTS_FIELDS(LockFault)

class EngineLocks : public ::testing::TestWithParam<LockFault> {
 protected:
  void TearDown() override { dos::SetLockFaultHook({}); }
};

// Files another program holds are not touched: the open fails as for a
// missing file, with 32. Without locks on the file system the engine goes on
// unlocked and the host is told.
TEST_P(EngineLocks, TheOpenFollowsTheLock) {
  const LockFault& c = GetParam();
  TempDir dir;
  MakeCards(dir.path(), 3);
  const auto before = ReadHostFile(dir / "CUSPR.DAT");
  ::testing::internal::CaptureStderr();
  RunInSession(dir.path(), [&] {
    dos::SetLockFaultHook([&](dos::LockKind) { return c.hook; });
    Engine e(kSize);
    e.InitEngine();
    RecordFile data;
    e.OpenFile(data, "CUSPR.DAT", kSize);
    EXPECT_EQ(e.ResultOK(), c.opened);
    EXPECT_EQ(e.EngineError(), c.error);
    EXPECT_EQ(data.file.IsOpen(), c.opened);
    if (c.opened) {
      std::int32_t rec = 0;
      e.AddRec(data, rec, Card(4));
      e.CloseFile(data);
    }
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("no file locks") != std::string::npos, c.told) << err;
  const std::size_t expected_size = c.opened ? 5u * kSize : before.size();
  EXPECT_EQ(ReadHostFile(dir / "CUSPR.DAT").size(), expected_size);
  if (!c.opened) {
    EXPECT_EQ(ReadHostFile(dir / "CUSPR.DAT"), before);
  }
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineLocks,
                         ::testing::Values(LockFault{"Free", 0, true, 0, false},
                                           LockFault{"InUse", dos::kSharingViolation, false,
                                                     kErrInUse, false},
                                           LockFault{"NoLocks", dos::kNoLocks, true, 0, true}),
                         parta::testing::CaseName());

// One open file of the engine and a second one of the same program conflict
// like two programs: the lock belongs to the open file.
TEST(EngineLocks, ASecondEngineOnTheSameFilesIsRefused) {
  TempDir dir;
  MakeCards(dir.path(), 2);
  RunInSession(dir.path(), [] {
    Engine first(kSize), second(kSize);
    first.InitEngine();
    second.InitEngine();
    RecordFile a, b;
    first.OpenFile(a, "CUSPR.DAT", kSize);
    ASSERT_TRUE(first.ResultOK());
    second.OpenFile(b, "CUSPR.DAT", kSize);
    EXPECT_FALSE(second.ResultOK());
    EXPECT_EQ(second.EngineError(), kErrInUse);
    second.MakeFile(b, "OTHER.DAT", kSize);  // a file nobody holds is made as ever
    EXPECT_TRUE(second.ResultOK());
    first.CloseFile(a);
    second.OpenFile(a, "CUSPR.DAT", kSize);
    EXPECT_TRUE(second.ResultOK());
  });
}

// Adds cards first..last to the phone files in the current directory, each
// flushed, until the engine stops the run (a full disk); stored is the last
// one added whole.
void AddCardsUntilStopped(int first, int last, int& stored,
                          const std::function<void()>& after_open = {}) {
  Engine e(kSize);
  e.InitEngine();
  RecordFile data;
  KeyIndex codes;
  e.OpenFile(data, "CUSPR.DAT", kSize);
  e.OpenIndex(codes, kPhoneCodes);
  if (after_open) after_open();
  for (int i = first; i <= last; ++i) {
    std::int32_t rec = 0;
    e.AddRec(data, rec, Card(i));
    Cp866Text key = Cp866Text::FromBytes(CardCode(i));
    e.AddKey(codes, rec, key);
    e.FlushFile(data);
    e.FlushIndex(codes);
    stored = i;
  }
}

// The next start opens the data file as it is, with nothing to cut.
void ExpectStartFindsWholeRecords(const fs::path& dir, bool mend_index) {
  RunInSession(dir, [mend_index] {
    Engine e(kSize);
    e.InitEngine();
    RecordFile f;
    KeyIndex codes;
    const ChainRepair chain = e.OpenFileRepairing(f, "CUSPR.DAT", kSize);
    ASSERT_TRUE(e.ResultOK());
    EXPECT_EQ(chain.cut_bytes, 0);
    if (mend_index) {
      // Sound or rebuilt, as the stop left it: only that it opens counts here.
      static_cast<void>(e.OpenIndexRepairing(f, codes, kPhoneCodes, CodeOf));
      e.CloseIndex(codes);
    }
    e.CloseFile(f);
  });
}

// The disk fills while cards are added, one whole record written at a time
// until a write gets only part of its bytes on disk: the report says 101,
// the file goes back to whole records, and every card stored before is there.
TEST(FullDisk, AnAppendCutShortLeavesWholeRecords) {
  TempDir dir;
  MakeCards(dir.path(), 5);
  int stored = 0;
  int writes = 0;
  const RunResult r = RunInSession(dir.path(), [&] {
    AddCardsUntilStopped(6, std::numeric_limits<int>::max(), stored, [&] {
      dos::SetFaultHook([&](dos::FileOp op) {
        if (op != dos::FileOp::Write) return 0;
        return ++writes > 30 ? dos::kShortTransfer : 0;
      });
    });
  });
  EXPECT_EQ(r.exit_code, kExitFatalReport);
  ASSERT_GT(stored, 6);
  // A full disk has no room for the report either.
  EXPECT_EQ(ScreenLines(r.frame),
            (std::vector<std::string>{"101: Disk write error",
                                      "Could not create error file KACCESS.ERR"}));
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
  const auto data = ReadHostFile(dir / "CUSPR.DAT");
  EXPECT_EQ(data.size() % kSize, 0u);
  for (int i = 1; i <= stored; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * kSize;
    ASSERT_GE(data.size(), at + kSize) << "card " << i;
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + at, data.begin() + at + kSize), Card(i));
  }
  // The next start opens the file as it is and mends the index.
  ExpectStartFindsWholeRecords(dir.path(), true);
  EXPECT_TRUE(Check(dir.path()).ok());
}

// The same on a real disk that fills: a small memory file system (root only).
TEST(FullDisk, ARealDiskThatFillsKeepsWholeRecords) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  MakeCards(disk, 1);
  int stored = 0;
  const RunResult r = RunInSession(disk, [&] { AddCardsUntilStopped(2, 999, stored); });
  EXPECT_EQ(r.exit_code, kExitFatalReport);
  EXPECT_EQ(ScreenLines(r.frame).at(0), "101: Disk write error");
  EXPECT_GT(stored, 50);
  EXPECT_EQ(fs::file_size(disk / "CUSPR.DAT") % kSize, 0u);
  EXPECT_EQ(fs::file_size(disk / "CUSPR.IXC") % 733, 0u);
  ExpectStartFindsWholeRecords(disk, false);
  ::umount(disk.c_str());
}

}  // namespace
}  // namespace parta::cardfile::test
