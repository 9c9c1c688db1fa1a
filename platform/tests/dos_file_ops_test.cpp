/*
 * Exercises the DOS file calls from programs run in a temporary directory, checking the returned
 * error numbers and then the files the host really holds. The fixture lays down one ten-byte file
 * in a fresh directory for each test, and its run method executes a body as a program. Open files
 * belong to a run and are closed when it ends, whereas the fault hook is set from outside and
 * stays until it is replaced.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "parta/cp866.h"
#include "parta/dos.h"
#include "parta/testing/host_files.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using dos::Access;
using dos::File;
using dos::FileOp;
using testing::read_file;
using testing::RunBody;
using testing::TempDir;
using testing::write_file;

// Reads up to n bytes from the current position and moves it on. The result is cut to what
// arrived, so at the end of the file it is empty, not an error.
std::string read_all(File& f, std::size_t n) {
  std::string s(n, '\0');
  std::size_t got = 0;
  EXPECT_EQ(f.Read(s.data(), n, got), 0);
  s.resize(got);
  return s;
}

class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    fs::create_directories(root_ / "Data");
    // Mixed case on purpose: the tests reach it by other spellings. Its ten bytes make offset 8
    // the last two digits and offset 10 the end.
    write_file(root_ / "Data" / "Cards.dat", "0123456789");
    settings_ = Settings::headless(root_, "");
  }
  // A hook outlives the run, so one left set would make the next test's file calls fail.
  void TearDown() override { dos::SetFaultHook({}); }

  RunResult run(std::function<void()> body) { return RunBody(settings_, std::move(body)); }

  TempDir dir_;
  fs::path root_;
  Settings settings_;
};

TEST_F(DosFileTest, CreateWriteSeekReadAndSize) {
  run([&] {
    File f;
    ASSERT_EQ(f.Create("data\\new.dat"), 0);
    EXPECT_EQ(f.Name(), "data\\new.dat"_cp);
    EXPECT_EQ(f.Write("hello", 5), 0);
    std::int64_t size = -1;
    EXPECT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(f.Seek(1), 0);
    EXPECT_EQ(read_all(f, 100), "ello");  // a short read is no error
    EXPECT_EQ(read_all(f, 10), "");       // at the end
    EXPECT_EQ(f.Seek(50), 0);
    EXPECT_EQ(read_all(f, 10), "");  // past the end
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(f.IsOpen());
  });
  // The new file's name is put in upper case, while the existing directory keeps its own spelling.
  EXPECT_EQ(read_file(root_ / "Data" / "NEW.DAT"), "hello");
}

TEST_F(DosFileTest, OpenFindsAnyCaseAndCreateTruncatesTheSameFile) {
  run([&] {
    File f;
    ASSERT_EQ(f.Open("DATA\\CARDS.DAT", Access::ReadWrite), 0);
    EXPECT_EQ(f.Seek(8), 0);
    EXPECT_EQ(f.Write("AB", 2), 0);
    EXPECT_EQ(f.Close(), 0);
    EXPECT_EQ(read_file(root_ / "Data" / "Cards.dat"), "01234567AB");
    // Goes to the existing file under its host spelling and drops its ten bytes; a second file
    // named CARDS.DAT must not appear beside it.
    ASSERT_EQ(f.Create("data\\cards.dat"), 0);
    EXPECT_EQ(f.Write("x", 1), 0);
    EXPECT_EQ(f.Close(), 0);
  });
  EXPECT_EQ(read_file(root_ / "Data" / "Cards.dat"), "x");
  EXPECT_FALSE(fs::exists(root_ / "Data" / "CARDS.DAT"));
}

TEST_F(DosFileTest, FailuresGiveDosErrorNumbers) {
  write_file(root_ / "Data" / "ro.dat", "r");
  fs::permissions(root_ / "Data" / "ro.dat", fs::perms::owner_read);
  fs::create_directories(root_ / "Locked");
  // Can be listed and entered but not written to, so creating a file inside is refused with 5 and
  // not reported as a missing path.
  fs::permissions(root_ / "Locked", fs::perms::owner_read | fs::perms::owner_exec);
  run([&] {
    File f;
    // 2 means the file is missing, 3 that a directory on the way to it is. 5 is refusal, which
    // also covers naming a directory as a file.
    EXPECT_EQ(f.Open("data\\missing.dat", Access::Read), 2);
    EXPECT_EQ(f.Open("nodir\\x.dat", Access::Read), 3);
    EXPECT_EQ(f.Create("nodir\\x.dat"), 3);
    EXPECT_EQ(f.Open("data", Access::Read), 5);
    EXPECT_EQ(f.Create("data"), 5);
    EXPECT_EQ(f.Open("data\\ro.dat", Access::ReadWrite), 5);
    EXPECT_EQ(f.Open("data\\ro.dat", Access::Write), 5);
    EXPECT_EQ(f.Create("data\\ro.dat"), 5);
    EXPECT_EQ(f.Create("locked\\new.dat"), 5);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(f.Open("data\\ro.dat", Access::Read), 0);
    // The access given to Open decides here, not the file's permissions: below, reading a writable
    // file opened for writing fails the same way.
    EXPECT_EQ(f.Write("x", 1), 5);  // opened for reading only
    File w;
    ASSERT_EQ(w.Open("data\\cards.dat", Access::Write), 0);
    std::size_t got = 0;
    char c;
    EXPECT_EQ(w.Read(&c, 1, got), 5);  // opened for writing only
  });
  fs::permissions(root_ / "Locked", fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(root_ / "Locked" / "NEW.DAT"));
  EXPECT_EQ(read_file(root_ / "Data" / "ro.dat"), "r");
}

TEST_F(DosFileTest, AFileThatIsNotOpenAnswers103) {
  run([] {
    File f;
    char c = 0;
    // Starts at 1 so that the first failed Read has to set it to 0 itself.
    std::size_t got = 1;
    std::int64_t size = 0;
    // Applied to a File in three states: never opened, closed, and moved from. All must behave
    // alike, including a second Close.
    const auto all_steps_fail = [&](File& file) {
      EXPECT_EQ(file.Read(&c, 1, got), 103);
      EXPECT_EQ(got, 0u);
      EXPECT_EQ(file.Write(&c, 1), 103);
      EXPECT_EQ(file.Seek(0), 103);
      EXPECT_EQ(file.Size(size), 103);
      EXPECT_EQ(file.Commit(), 103);
      EXPECT_EQ(file.Close(), 103);
    };
    all_steps_fail(f);
    ASSERT_EQ(f.Open("data\\cards.dat", Access::Read), 0);
    EXPECT_EQ(f.Close(), 0);
    all_steps_fail(f);
    ASSERT_EQ(f.Open("data\\cards.dat", Access::Read), 0);
    File moved = std::move(f);
    EXPECT_TRUE(moved.IsOpen());
    all_steps_fail(f);
  });
}

TEST_F(DosFileTest, AtMostFifteenFilesAreOpenAtOnce) {
  run([] {
    // All fifteen open the same file, so the limit counts handles, not distinct files.
    std::array<File, 15> files;
    for (File& f : files) ASSERT_EQ(f.Open("data\\cards.dat", Access::Read), 0);
    File extra;
    // 4 means no handle is left. Create needs one as much as Open does.
    EXPECT_EQ(extra.Open("data\\cards.dat", Access::Read), 4);
    EXPECT_EQ(extra.Create("data\\other.dat"), 4);
    // Frees one slot, which extra takes at once, so the table is full again before the next handle
    // is let go.
    EXPECT_EQ(files[3].Close(), 0);
    EXPECT_EQ(extra.Open("data\\cards.dat", Access::Read), 0);
    { File gone = std::move(files[4]); }  // a destroyed File lets go of its handle
    File more;
    EXPECT_EQ(more.Open("data\\cards.dat", Access::Read), 0);
  });
  run([] {  // a new run starts with no files open
    std::array<File, 15> files;
    for (File& f : files) ASSERT_EQ(f.Open("data\\cards.dat", Access::Read), 0);
  });
}

TEST_F(DosFileTest, FilesStillOpenAreClosedWhenTheRunEnds) {
  // Static, so the body can use it without a capture, and outside the body, so leaving through
  // ExitProgram does not destroy it. The end of the run has to close it.
  static std::optional<File> kept;
  kept.emplace();
  run([] {
    ASSERT_EQ(kept->CreateNew("kept.dat"), 0);  // written in place, as the card files are
    ASSERT_EQ(kept->Write("abc", 3), 0);
    dos::ExitProgram(0);
  });
  EXPECT_FALSE(kept->IsOpen());
  EXPECT_EQ(kept->Close(), 103);
  // Destroyed by hand, as a static would otherwise last until the process ends.
  kept.reset();
  EXPECT_EQ(read_file(root_ / "KEPT.DAT"), "abc");
}

TEST_F(DosFileTest, CommitPutsDataOnDiskAndKeepsTheFileOpen) {
  const fs::path host = root_ / "Data" / "Cards.dat";
  run([&] {
    File f;
    ASSERT_EQ(f.Open("data\\cards.dat", Access::ReadWrite), 0);
    ASSERT_EQ(f.Seek(10), 0);
    ASSERT_EQ(f.Write("tail", 4), 0);
    ASSERT_EQ(f.Commit(), 0);
    EXPECT_TRUE(f.IsOpen());
    // A separate host descriptor sees just what has left the File's own buffers, while that File
    // is still open.
    const int fd = ::open(host.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    // A failed read gives -1, which would turn into a huge length; it becomes an empty string and
    // a plain mismatch.
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)), "0123456789tail");
    // The commit leaves the position at 14, so this is appended after "tail".
    EXPECT_EQ(f.Write("!", 1), 0);
  });
  EXPECT_EQ(read_file(host), "0123456789tail!");
}

TEST_F(DosFileTest, CommitSyncsTheDirectoryOnlyOnceAfterACreate) {
  run([] {
    // The baseline is captured when the lambda is made, so syncs from before this point cancel
    // out.
    const auto syncs = [base = dos::HostSyncCounts()] {
      const dos::SyncCounts now = dos::HostSyncCounts();
      return std::pair(now.files - base.files, now.directories - base.directories);
    };
    File made;
    ASSERT_EQ(made.Create("new.dat"), 0);
    ASSERT_EQ(made.Write("a", 1), 0);
    ASSERT_EQ(made.Commit(), 0);
    // The first commit of a new file syncs the file and also the directory that gained its name.
    // Later commits sync the file alone.
    EXPECT_EQ(syncs(), std::pair(1L, 1L));
    ASSERT_EQ(made.Write("b", 1), 0);
    ASSERT_EQ(made.Commit(), 0);
    EXPECT_EQ(syncs(), std::pair(2L, 1L));
    File again;  // made over an old file, it takes that one's place at its first commit
    ASSERT_EQ(again.Create("data\\cards.dat"), 0);
    ASSERT_EQ(again.Commit(), 0);
    EXPECT_EQ(syncs(), std::pair(3L, 2L));
    ASSERT_EQ(again.Commit(), 0);
    File opened;
    ASSERT_EQ(opened.Open("new.dat", Access::ReadWrite), 0);
    ASSERT_EQ(opened.Commit(), 0);
    // Two more file syncs, 3 + 2 = 5: the second commit of again and that of opened. Neither
    // changes a directory entry, so that count stays at 2.
    EXPECT_EQ(syncs(), std::pair(5L, 2L));
  });
}

TEST_F(DosFileTest, FaultHookFailsTheStepItNames) {
  struct Case {
    FileOp op;
    int code;
  };
  // The order matters: the Open case runs first and leaves hook.dat behind. The Create case makes
  // no file of its own, yet its closing Open expects to find one.
  for (const Case c : {Case{FileOp::Open, 5}, Case{FileOp::Create, 4}, Case{FileOp::Seek, 5},
                       Case{FileOp::Read, 100}, Case{FileOp::Write, 101}, Case{FileOp::Commit, 6},
                       Case{FileOp::Close, 6}}) {
    SCOPED_TRACE(static_cast<int>(c.op));
    // Returning 0 lets a step go ahead, so one operation fails in each round.
    dos::SetFaultHook([c](FileOp op) { return op == c.op ? c.code : 0; });
    run([&] {
      File f;
      char buf[4];
      std::size_t got = 0;
      const int create = f.Create("hook.dat");
      EXPECT_EQ(create, c.op == FileOp::Create ? c.code : 0);
      // After a failed Create there is no open file, and these steps would all answer 103.
      if (c.op != FileOp::Create) {
        EXPECT_EQ(f.Write("ab", 2), c.op == FileOp::Write ? c.code : 0);
        EXPECT_EQ(f.Seek(0), c.op == FileOp::Seek ? c.code : 0);
        // Expects 0 even after a failed Write or Seek, since reading nothing at the end is no
        // error.
        EXPECT_EQ(f.Read(buf, 2, got), c.op == FileOp::Read ? c.code : 0);
        EXPECT_EQ(f.Commit(), c.op == FileOp::Commit ? c.code : 0);
        EXPECT_EQ(f.Close(), c.op == FileOp::Close ? c.code : 0);
        // A Close that reports an error still gives up the handle.
        EXPECT_FALSE(f.IsOpen());
      }
      EXPECT_EQ(f.Open("hook.dat", Access::Read), c.op == FileOp::Open ? c.code : 0);
    });
  }
}

TEST_F(DosFileTest, ShortTransfersMoveHalfTheBytes) {
  dos::SetFaultHook([](FileOp op) {
    return op == FileOp::Read || op == FileOp::Write ? dos::kShortTransfer : 0;
  });
  run([] {
    File f;
    ASSERT_EQ(f.Create("short.dat"), 0);
    // Half of the 8 bytes reach the file, so it is 4 long, and the write reports 101.
    EXPECT_EQ(f.Write("abcdefgh", 8), 101);
    std::int64_t size = 0;
    EXPECT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(f.Seek(0), 0);
    // Half of the 4 bytes asked for arrive. Unlike the short write this gives no error, as
    // read_all expects 0.
    EXPECT_EQ(read_all(f, 4), "ab");
  });
}

TEST_F(DosFileTest, EraseAndExists) {
  write_file(root_ / "Data" / "ro.dat", "r");
  fs::permissions(root_ / "Data" / "ro.dat", fs::perms::owner_read);
  run([] {
    EXPECT_TRUE(dos::Exists("DATA\\cards.DAT"));
    // A directory does not count as an existing file, and a path on another drive gives false too.
    EXPECT_FALSE(dos::Exists("data"));
    EXPECT_FALSE(dos::Exists("data\\none"));
    EXPECT_FALSE(dos::Exists("E:\\x"));
    EXPECT_EQ(dos::Erase("data\\none"), 2);
    EXPECT_EQ(dos::Erase("none\\x"), 3);
    EXPECT_EQ(dos::Erase("data"), 5);
    // The host's unlink goes by the directory's permissions, not the file's, so this refusal needs
    // a check of the file itself.
    EXPECT_EQ(dos::Erase("data\\ro.dat"), 5);
    EXPECT_EQ(dos::Erase("data\\CARDS.DAT"), 0);
    EXPECT_FALSE(dos::Exists("data\\cards.dat"));
  });
  EXPECT_FALSE(fs::exists(root_ / "Data" / "Cards.dat"));
}

TEST_F(DosFileTest, CyrillicNamesAreCreatedInUpperCase) {
  run([] {
    File f;
    // Upper-casing has to cover the CP866 Cyrillic letters as well as ASCII, and the host name is
    // then the same word in UTF-8.
    ASSERT_EQ(f.Create("данные.dat"_cp), 0);
    ASSERT_EQ(f.Close(), 0);  // a new file has its name once it is complete
    EXPECT_TRUE(dos::Exists("ДАННЫЕ.DAT"_cp));
  });
  EXPECT_TRUE(fs::exists(root_ / "ДАННЫЕ.DAT"));
}

}  // namespace
}  // namespace parta
