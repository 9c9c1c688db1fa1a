// Creating a file over an existing one never destroys the old one: the new
// content takes its place only when it is complete.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using dos::File;
using dos::FileOp;
using testing::read_file;
using testing::RunBody;
using testing::TempDir;
using testing::write_file;

// The names in a directory, so a stray staging file shows.
std::string listing(const fs::path& dir) {
  // Each name is followed by a space, so one file gives "PICTURE.GRE " and an empty directory "".
  // The order of a directory listing is not fixed, so compare this only where at most one entry is
  // expected.
  std::string names;
  for (const auto& e : fs::directory_iterator(dir)) names += e.path().filename().string() + " ";
  return names;
}

// One way a save can go, used by both suites below. In NewFile there is no old file, and "old
// picture" then means that no file may appear.
struct Save {
  const char* name;
  // Called with the step about to be done: 0 lets it go on, another value is the fault to act out.
  std::function<int(FileOp)> hook;  // faults of the save's steps
  bool closes;                      // the program gets to its Close
  const char* expected;             // PICTURE.GRE afterwards
};

PARTA_PRINTS_FIELDS(Save)

class Replace : public ::testing::TestWithParam<Save> {
 protected:
  // The hook is set through a free function and not tied to a File, so it is cleared here too, in
  // case a body stops before its own reset.
  void TearDown() override { dos::SetFaultHook({}); }
};

TEST_P(Replace, TheOldFileStaysUnlessTheNewOneIsComplete) {
  const Save& c = GetParam();
  TempDir dir;
  write_file(dir.path() / "PICTURE.GRE", "old picture");
  ::chmod((dir.path() / "PICTURE.GRE").c_str(), 0640);
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Create("picture.gre"), 0);
    dos::SetFaultHook(c.hook);
    // The hook decides what the steps give; the file left shows it.
    static_cast<void>(f.Write("new ", 4));
    static_cast<void>(f.Write("picture", 7));
    dos::SetFaultHook({});
    if (c.closes) static_cast<void>(f.Close());
  });
  EXPECT_EQ(read_file(dir.path() / "PICTURE.GRE"), c.expected);
  EXPECT_EQ(listing(dir.path()), "PICTURE.GRE ");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "PICTURE.GRE").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
}

const auto kNoFault = [](FileOp) { return 0; };
// Both writes of the test fail with 101, the same result that a really full disk gives in the last
// tests.
const auto kWriteFails = [](FileOp op) { return op == FileOp::Write ? 101 : 0; };
const auto kShortWrite = [](FileOp op) { return op == FileOp::Write ? dos::kShortTransfer : 0; };

INSTANTIATE_TEST_SUITE_P(Saves, Replace,
                         ::testing::Values(Save{"Complete", kNoFault, true, "new picture"},
                                           Save{"WriteFails", kWriteFails, true, "old picture"},
                                           Save{"ShortWrite", kShortWrite, true, "old picture"},
                                           Save{"EndsBeforeTheClose", kNoFault, false,
                                                "old picture"}),
                         parta::testing::CaseName());

// A new file is complete or not there at all: a cut one would load as a cut
// picture or program later.
class NewFile : public Replace {};

TEST_P(NewFile, AppearsOnlyWhenComplete) {
  const Save& c = GetParam();
  TempDir dir;
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Create("picture.gre"), 0);
    EXPECT_FALSE(dos::Exists("PICTURE.GRE")) << "not before it is complete";
    dos::SetFaultHook(c.hook);
    // The hook decides what the steps give; the file left shows it.
    static_cast<void>(f.Write("new ", 4));
    static_cast<void>(f.Write("picture", 7));
    dos::SetFaultHook({});
    if (c.closes) static_cast<void>(f.Close());
  });
  const std::string expected = c.expected == std::string("old picture") ? "" : "PICTURE.GRE ";
  EXPECT_EQ(listing(dir.path()), expected);
  if (!expected.empty()) {
    EXPECT_EQ(read_file(dir.path() / "PICTURE.GRE"), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, NewFile,
                         ::testing::Values(Save{"Complete", kNoFault, true, "new picture"},
                                           Save{"WriteFails", kWriteFails, true, "old picture"},
                                           Save{"ShortWrite", kShortWrite, true, "old picture"},
                                           Save{"EndsBeforeTheClose", kNoFault, false,
                                                "old picture"}),
                         parta::testing::CaseName());

// Files kept open and written in place (the card files) have their name at once.
TEST(CreateNew, MakesTheFileInPlaceAndNeverTakesAnExistingOne) {
  TempDir dir;
  write_file(dir.path() / "TAKEN.DAT", "theirs");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.CreateNew("cards.dat"), 0);
    EXPECT_TRUE(dos::Exists("CARDS.DAT"));
    EXPECT_EQ(f.Write("abc", 3), 0);
    EXPECT_EQ(read_file(dir.path() / "CARDS.DAT"), "abc");
    File g;
    EXPECT_EQ(g.CreateNew("taken.dat"), dos::kFileExists);
    EXPECT_EQ(g.CreateNew("cards.dat"), dos::kFileExists);
  });
  EXPECT_EQ(read_file(dir.path() / "TAKEN.DAT"), "theirs");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(Truncate, CutsAndLengthensThroughTheBuffers) {
  TempDir dir;
  write_file(dir.path() / "F.DAT", "0123456789");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Open("f.dat", dos::Access::ReadWrite), 0);
    char buf[16];
    std::size_t got = 0;
    ASSERT_EQ(f.Read(buf, 10, got), 0);  // the blocks are cached now
    ASSERT_EQ(f.Truncate(4), 0);
    std::int64_t size = 0;
    ASSERT_EQ(f.Size(size), 0);
    EXPECT_EQ(size, 4);
    ASSERT_EQ(f.Seek(0), 0);
    ASSERT_EQ(f.Read(buf, 10, got), 0);
    EXPECT_EQ(std::string(buf, got), "0123");
    ASSERT_EQ(f.Truncate(6), 0);
    ASSERT_EQ(f.Seek(0), 0);
    ASSERT_EQ(f.Read(buf, 10, got), 0);
    EXPECT_EQ(std::string(buf, got), std::string("0123\0\0", 6));
    File r;
    ASSERT_EQ(r.Open("f.dat", dos::Access::Read), 0);
    EXPECT_EQ(r.Truncate(0), 5);
  });
  EXPECT_EQ(read_file(dir.path() / "F.DAT"), std::string("0123\0\0", 6));
}

TEST(ReplaceOnClose, AFailedCloseKeepsTheOldFileAndSaysSo) {
  TempDir dir;
  write_file(dir.path() / "INDEX.DAT", "old");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Create("INDEX.DAT"), 0);
    EXPECT_EQ(f.Write("new", 3), 0);
    dos::SetFaultHook([](FileOp op) { return op == FileOp::Close ? 6 : 0; });
    EXPECT_EQ(f.Close(), 6);
    dos::SetFaultHook({});
  });
  EXPECT_EQ(read_file(dir.path() / "INDEX.DAT"), "old");
  EXPECT_EQ(listing(dir.path()), "INDEX.DAT ");
}

// A file a program commits is wanted on disk as it is: it takes the old one's
// place at the commit and is written in place from then on.
TEST(ReplaceOnCommit, ACommittedFileIsInPlaceAtOnce) {
  TempDir dir;
  write_file(dir.path() / "CUSPR.IXC", "old index");
  RunBody(Settings::headless(dir.path(), ""), [&] {
    File f;
    ASSERT_EQ(f.Create("CUSPR.IXC"), 0);
    EXPECT_EQ(f.Write("rebuilt", 7), 0);
    EXPECT_EQ(f.Commit(), 0);
    EXPECT_EQ(read_file(dir.path() / "CUSPR.IXC"), "rebuilt");
    EXPECT_EQ(f.Write("!", 1), 0);
    // The program ends without closing: what it wrote stays.
  });
  EXPECT_EQ(read_file(dir.path() / "CUSPR.IXC"), "rebuilt!");
  EXPECT_EQ(listing(dir.path()), "CUSPR.IXC ");
}

// A real full disk: a small memory file system (root only).
TEST(ReplaceOnAFullDisk, ANewFileIsNotLeftCut) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  int write_result = 0, close_result = 0;
  RunBody(Settings::headless(disk, ""), [&] {
    File f;
    ASSERT_EQ(f.Create("1.PSN"), 0);
    const std::string program(100 * 1024, 'p');
    write_result = f.Write(program.data(), program.size());
    close_result = f.Close();
  });
  EXPECT_EQ(write_result, 101);
  EXPECT_EQ(close_result, 0) << "the write said it failed";
  EXPECT_EQ(listing(disk), "");
  ::umount(disk.c_str());
}

TEST(ReplaceOnAFullDisk, TheOldFileSurvives) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string old(40 * 1024, 'o');
  write_file(disk / "INDEX.DAT", old);
  int write_result = 0;
  RunBody(Settings::headless(disk, ""), [&] {
    File f;
    ASSERT_EQ(f.Create("INDEX.DAT"), 0);
    const std::string fresh(40 * 1024, 'n');
    write_result = f.Write(fresh.data(), fresh.size());
    static_cast<void>(f.Close());  // the test looks at the write's result
  });
  EXPECT_EQ(write_result, 101);
  EXPECT_EQ(read_file(disk / "INDEX.DAT"), old);
  EXPECT_EQ(listing(disk), "INDEX.DAT ");
  ::umount(disk.c_str());
}

}  // namespace
}  // namespace parta
