// Kernel locks on open files, and the removal of staging files that a killed
// writer left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>

#include "dos/file_locks.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using dos::Access;
using dos::File;
using dos::LockKind;
using testing::RunBody;
using testing::TempDir;
using testing::write_file;

// One ordered pair of lock kinds: `first` is taken and held by one File while `second` is tried
// through another File on the same disk file.
struct LockCase {
  const char* name;
  LockKind first, second;
  int expected;  // the second lock's result
};
PARTA_PRINTS_FIELDS(LockCase)

class Locks : public ::testing::TestWithParam<LockCase> {};

// Two open files of one program conflict as two programs would: the lock
// belongs to the open file.
TEST_P(Locks, ASecondOpenFileSeesTheFirstOnesLock) {
  const LockCase& c = GetParam();
  TempDir dir;
  write_file(dir.path() / "CUSPR.DAT", "cards");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    // Each lock kind needs an access that can hold it. An exclusive lock on a file opened for
    // reading gives 5 whoever else holds it, so without this the exclusive cases would test the
    // access and not the conflict.
    const auto access = [](LockKind k) {
      return k == LockKind::Exclusive ? Access::ReadWrite : Access::Read;
    };
    File a, b;
    ASSERT_EQ(a.Open("cuspr.dat", access(c.first)), 0);
    ASSERT_EQ(a.Lock(c.first), 0);
    // Opening works even while `a` holds an exclusive lock; a conflict shows only when `b` asks
    // for a lock.
    ASSERT_EQ(b.Open("cuspr.dat", access(c.second)), 0);
    EXPECT_EQ(b.Lock(c.second), c.expected);
    ASSERT_EQ(a.Close(), 0);
    // The same `b` tries again, so this also shows that a refused Lock leaves its File open and
    // usable.
    EXPECT_EQ(b.Lock(c.second), 0) << "a closed file holds no lock";
  });
}

// Shared with Shared is the one pair that can coexist. The mixed pair appears in both orders
// because the conflict must not depend on which lock came first.
INSTANTIATE_TEST_SUITE_P(Kinds, Locks,
                         ::testing::Values(LockCase{"SharedThenShared", LockKind::Shared,
                                                    LockKind::Shared, 0},
                                           LockCase{"SharedThenExclusive", LockKind::Shared,
                                                    LockKind::Exclusive, dos::kSharingViolation},
                                           LockCase{"ExclusiveThenShared", LockKind::Exclusive,
                                                    LockKind::Shared, dos::kSharingViolation},
                                           LockCase{"ExclusiveThenExclusive", LockKind::Exclusive,
                                                    LockKind::Exclusive, dos::kSharingViolation}),
                         parta::testing::CaseName());

TEST(Locks, AKindTheAccessCannotHoldIsRefused) {
  TempDir dir;
  write_file(dir.path() / "F.DAT", "x");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File r;
    ASSERT_EQ(r.Open("f.dat", Access::Read), 0);
    EXPECT_EQ(r.Lock(LockKind::Exclusive), 5);
    // This File was never opened, so Lock has nothing to work on and gives 103, not the 5 of an
    // open file with too little access.
    File closed;
    EXPECT_EQ(closed.Lock(LockKind::Shared), 103);
  });
}

// The kernel drops the lock of a killed process.
TEST(Locks, AKilledHolderLeavesNoLock) {
  TempDir dir;
  write_file(dir.path() / "CUSPR.DAT", "cards");
  // The pipe tells the parent when the child has tried its lock. The parent's read blocks until
  // that byte comes, so the test needs no sleep and cannot look too early.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunBody(Settings::headless(dir.path(), ""), [&] {
      File f;
      const bool locked =
          f.Open("cuspr.dat", Access::ReadWrite) == 0 && f.Lock(LockKind::Exclusive) == 0;
      const char answer = locked ? 'y' : 'n';
      // The forked child leaves with _exit, which skips the exit handlers and stdio buffers it
      // inherited from the test process. After a good write it pauses inside the body, so `f`
      // stays open and locked until the kill.
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      ::pause();
    });
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  // Filled inside the run and compared after it. An ASSERT in the body returns only from the
  // lambda, so a value that was never set stays -1 and `after_kill` then fails its comparison with
  // 0.
  int while_alive = -1, after_kill = -1;
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Open("cuspr.dat", Access::ReadWrite), 0);
    while_alive = f.Lock(LockKind::Exclusive);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid must come before this second try: kill only sends the signal, while a reaped child
    // has had its descriptors closed and its lock dropped by the kernel.
    after_kill = f.Lock(LockKind::Exclusive);
  });
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(while_alive, dos::kSharingViolation);
  EXPECT_EQ(after_kill, 0);
}

// A directory lock is held by one DirectoryLock at a time, of this program or
// another, leaves no file in the directory, and goes with its holder.
TEST(Locks, ADirectoryIsLockedByOneHolderAtATime) {
  TempDir dir;
  fs::create_directories(dir.path() / "LESSONS");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    {
      // The inner block ends these three objects before `again` tries the same directory. No
      // unlock is called, so their destructors have to let go.
      dos::DirectoryLock first, second, other;
      EXPECT_EQ(first.Lock("."), 0);
      // The program's current directory is the root of C, so "." and "C:\" are the same directory:
      // the lock goes by the directory and not by its spelling.
      EXPECT_EQ(second.Lock("C:\\"), dos::kSharingViolation);
      EXPECT_EQ(other.Lock("LESSONS"), 0) << "another directory is another lock";
      EXPECT_EQ(second.Lock("NOWHERE"), 3);
    }
    dos::DirectoryLock again;
    EXPECT_EQ(again.Lock("."), 0) << "a lock that went holds nothing";
  });
  // The one entry is LESSONS, so neither its lock nor the root's left a file here.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A file system without locks: the file is used unlocked, and the host is
// told once.
TEST(Locks, WithoutLocksTheFileIsUsedUnlocked) {
  TempDir dir;
  write_file(dir.path() / "CUSPR.DAT", "cards");
  ::testing::internal::CaptureStderr();
  RunBody(Settings::headless(dir.path(), ""), [&] {
    // The hook answers each lock attempt with kNoLocks, so the test does not depend on what the
    // host's file system supports.
    dos::SetLockFaultHook([](LockKind) { return dos::kNoLocks; });
    File a, b;
    ASSERT_EQ(a.Open("cuspr.dat", Access::ReadWrite), 0);
    EXPECT_EQ(a.Lock(LockKind::Exclusive), 0);
    ASSERT_EQ(b.Open("cuspr.dat", Access::ReadWrite), 0);
    // With working locks this second exclusive lock would be a sharing violation; 0 shows that the
    // first one holds nothing.
    EXPECT_EQ(b.Lock(LockKind::Exclusive), 0);
    // Cleared before the body ends, so that later tests lock for real.
    dos::SetLockFaultHook({});
  });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("CUSPR.DAT"), std::string::npos) << err;
  EXPECT_NE(err.find("no file locks"), std::string::npos) << err;
  // The first newline must be the last character, so the two failed locks gave one line between
  // them. For empty text both sides would be npos, which is why the two searches above must also
  // succeed.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

TEST(StagingNames, OnlyTheExactPatternCounts) {
  struct Case {
    const char* name;
    bool staging;
  };
  // A staging name is a non-empty target name, then ".parta-new-", then exactly six letters or
  // digits at the end. The refused names break one part each: no target, five characters, seven, a
  // hyphen among the six, text after them, no marker at all.
  const Case cases[] = {
      {"1.PSN.parta-new-a1B2c3", true},      {"INDEX.DAT.parta-new-XXXXXX", true},
      {".parta-new-abcdef", false},          {"1.PSN.parta-new-abcde", false},
      {"1.PSN.parta-new-abcdefg", false},    {"1.PSN.parta-new-abc-ef", false},
      {"1.PSN.parta-new-abcdef.bak", false}, {"1.PSN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_locks::is_staging_name(c.name), c.staging) << c.name;
  // Ties the maker of staging names to their recogniser. If only one of them changed, leftovers
  // would no longer be found. The recogniser is given a bare name, so any directory is cut off
  // first.
  EXPECT_TRUE(file_locks::is_staging_name(
      fs::path(file_locks::staging_name_for("/x/1.PSN")).filename().string()));
}

// Leftovers of dead writers go when a run starts in their directory or
// creates a file there; a live writer's staging file and other names stay.
TEST(StagingLeftovers, DeadWritersFilesGoAtTheStart) {
  TempDir dir;
  const fs::path lessons = dir.path() / "LESSONS";
  fs::create_directories(lessons);
  write_file(lessons / "1.PSN.parta-new-Ab3dE6", "cut");
  // Five characters after the marker instead of six: one short of the pattern, so it must stay.
  write_file(lessons / "1.PSN.parta-new-Ab3dE", "not ours");
  write_file(lessons / "1.PSN", "kept");
  fs::create_directories(lessons / "2.PSN.parta-new-aaaaaa");  // a folder is never removed
  write_file(dir.path() / "INDEX.DAT.parta-new-QQQQQQ", "elsewhere");
  Settings settings = Settings::headless(dir.path(), "");
  // The run starts in LESSONS, so the sweep at the start covers that directory and not the root,
  // where INDEX.DAT's leftover lies.
  settings.cwd['C'] = "\\LESSONS";
  // The body is empty: starting the run is enough to sweep.
  RunBody(settings, [] {});
  EXPECT_FALSE(fs::exists(lessons / "1.PSN.parta-new-Ab3dE6"));
  EXPECT_TRUE(fs::exists(lessons / "1.PSN.parta-new-Ab3dE"));
  EXPECT_TRUE(fs::exists(lessons / "1.PSN"));
  EXPECT_TRUE(fs::is_directory(lessons / "2.PSN.parta-new-aaaaaa"));
  EXPECT_TRUE(fs::exists(dir.path() / "INDEX.DAT.parta-new-QQQQQQ")) << "not written there";
  RunBody(settings, [] {
    File f;
    // The leading backslash names the root although the current directory is LESSONS. Creating a
    // file there is what gets the root swept.
    ASSERT_EQ(f.Create("\\INDEX.DAT"), 0);
    ASSERT_EQ(f.Close(), 0);
  });
  EXPECT_FALSE(fs::exists(dir.path() / "INDEX.DAT.parta-new-QQQQQQ"));
}

TEST(StagingLeftovers, ALiveWritersFileStays) {
  TempDir dir;
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File saving;
    ASSERT_EQ(saving.Create("PICTURE.GRE"), 0);
    ASSERT_EQ(saving.Write("half", 4), 0);
    fs::path staging;
    // Keeps the last entry seen. That is enough because the unfinished PICTURE.GRE exists only as
    // its staging file, the single entry in the directory.
    for (const auto& e : fs::directory_iterator(dir.path())) staging = e.path();
    ASSERT_TRUE(file_locks::is_staging_name(staging.filename().string()));
    // The time passed is 60 seconds ahead of the clock, later than the staging file's own, and
    // still nothing goes while `saving` is open.
    EXPECT_EQ(file_locks::sweep_leftovers(dir.path(), std::time(nullptr) + 60), 0);
    EXPECT_TRUE(fs::exists(staging));
    // The close must still put the content under its final name, so the sweep may not have
    // disturbed the save.
    ASSERT_EQ(saving.Close(), 0);
  });
  EXPECT_EQ(testing::read_file(dir.path() / "PICTURE.GRE"), "half");
}

// A writer killed during a save leaves its staging file; the next run removes it.
TEST(StagingLeftovers, AKilledSaveIsCleanedUpByTheNextRun) {
  TempDir dir;
  write_file(dir.path() / "1.PSN", "old");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunBody(Settings::headless(dir.path(), ""), [&] {
      File f;
      // Create and Write without a Close leave the save half done. SIGKILL then ends the child
      // before any destructor runs; a program that ended normally would remove its own staging
      // file.
      const bool begun = f.Create("1.PSN") == 0 && f.Write("ne", 2) == 0;
      const char answer = begun ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      ::pause();
    });
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Checked only after the child is reaped and the pipe closed, so a failure here leaves no paused
  // process behind.
  ASSERT_EQ(answer, 'y');
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2) << "the old file and the staging file";
  RunBody(Settings::headless(dir.path(), ""), [] {});
  entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  // Only 1.PSN is left, with its old content: the cut "ne" never took its place.
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(testing::read_file(dir.path() / "1.PSN"), "old");
}

}  // namespace
}  // namespace parta
