/*
 * Resolves DOS names, given as CP866 bytes, to host paths against a small tree with two drives,
 * and checks the error code for each name that must be refused. The fixture builds the tree and a
 * DosState with the drive map, the current drive and a current directory for each drive; the
 * resolver reads that state and fills a Resolved. File and directory lookups go through separate
 * functions and give different codes for some of the same mistakes. The result is looked at only
 * when the code is 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dos/dos_path.h"
#include "parta/cp866.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// Drive C: mixed-case names, Cyrillic names, links; drive D: one directory.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = dir_.path() / "c";
    d_ = dir_.path() / "d";
    outside_ = dir_.path() / "outside";
    fs::create_directories(c_ / "Lessons" / "sub");
    fs::create_directories(c_ / "Урок");
    fs::create_directories(d_ / "Pics");
    fs::create_directories(outside_);
    touch(c_ / "Lessons" / "Cuspr.dat");
    touch(c_ / "Lessons" / "sub" / "deep.txt");
    touch(c_ / "UPPER.TXT");
    // Two names that differ only in case, so the host's file system must tell case apart. They
    // show which one a DOS name picks.
    touch(c_ / "ab.txt");
    touch(c_ / "AB.TXT");
    touch(c_ / "Урок" / "Задача.txt");
    touch(outside_ / "secret");
    fs::create_directory_symlink(outside_, c_ / "link_out");
    fs::create_symlink(outside_ / "secret", c_ / "file_out");
    fs::create_directory_symlink(c_ / "Lessons", c_ / "link_in");
    // The target does not exist and would lie outside drive C. Such a link must give 5, not count
    // as a free name for a new file.
    fs::create_symlink(dir_.path() / "no-such-file", c_ / "dangling");
    dos_.drives = {{'C', c_}, {'D', d_}};
    dos_.drive = 'C';
    dos_.cwd = {{'C', "\\Lessons"}, {'D', "\\"}};
  }

  TempDir dir_;
  fs::path c_, d_, outside_;
  DosState dos_;
};

struct FileCase {
  const char* name;  // UTF-8, converted to CP866
  int error;
  const char* host;  // below the test directory
  bool exists;
};

TEST_F(DosPathTest, FileNamesResolveInsideTheirDrive) {
  // A fault in a directory part or the drive gives 3, a fault in the last part gives 2, and a link
  // that leads out of the drive gives 5: "dir?\x" is 3 but "a*b" is 2. A name not yet on disk is
  // no error: its existing directories keep their disk spelling and the new part becomes upper
  // case, so "D:pics\a.pic" gives d/Pics/A.PIC.
  const FileCase cases[] = {
      {"cuspr.dat", 0, "c/Lessons/Cuspr.dat", true},
      {"C:\\LESSONS\\CUSPR.DAT", 0, "c/Lessons/Cuspr.dat", true},
      {"c:/lessons/SUB/Deep.TXT", 0, "c/Lessons/sub/deep.txt", true},
      {"..\\upper.txt", 0, "c/UPPER.TXT", true},
      {"sub\\..\\.\\cuspr.dat", 0, "c/Lessons/Cuspr.dat", true},
      {"sub//deep.txt", 0, "c/Lessons/sub/deep.txt", true},
      {"\\ab.txt", 0, "c/ab.txt", true},  // exact spelling wins
      {"\\AB.TXT", 0, "c/AB.TXT", true},
      {"\\Ab.Txt", 0, "c/AB.TXT", true},  // else the first in byte order
      {"new.dat", 0, "c/Lessons/NEW.DAT", false},
      {"D:pics\\a.pic", 0, "d/Pics/A.PIC", false},
      {"\\урок\\задача.TXT", 0, "c/Урок/Задача.txt", true},
      {"\\урок\\новый.dat", 0, "c/Урок/НОВЫЙ.DAT", false},
      {"\\link_in\\CUSPR.DAT", 0, "c/link_in/Cuspr.dat", true},
      {"\\..\\x", 3, nullptr, false},
      {"..\\..\\x", 3, nullptr, false},
      {"missing\\x.dat", 3, nullptr, false},
      {"cuspr.dat\\x", 3, nullptr, false},
      {"E:x", 3, nullptr, false},
      {"1:x", 3, nullptr, false},
      {"/etc/passwd", 3, nullptr, false},  // a host path is just a name on drive C
      {"a*b", 2, nullptr, false},
      {"dir?\\x", 3, nullptr, false},
      {"a\x01"
       "b",
       2, nullptr, false},
      {"sub\\a:b", 2, nullptr, false},
      {"", 2, nullptr, false},
      {"\\link_out\\secret", 5, nullptr, false},
      {"\\file_out", 5, nullptr, false},
      {"\\dangling", 5, nullptr, false},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    dos_path::Resolved r;
    ASSERT_EQ(dos_path::resolve_file(dos_, to_cp866(c.name).bytes(), r), c.error);
    if (c.error != 0) continue;
    EXPECT_EQ(r.host, dir_.path() / fs::path(c.host));
    EXPECT_EQ(r.exists, c.exists);
    EXPECT_FALSE(r.is_dir);
  }
}

TEST_F(DosPathTest, AFileNameEndingInADirectoryNamesTheDirectory) {
  // resolve_file gives 0 for these and leaves it to the caller to look at is_dir. "C:" alone means
  // the drive's current directory, here Lessons.
  for (const char* name : {"\\lessons\\", "sub\\..", ".", "C:"}) {
    SCOPED_TRACE(name);
    dos_path::Resolved r;
    ASSERT_EQ(dos_path::resolve_file(dos_, name, r), 0);
    EXPECT_TRUE(r.is_dir);
  }
}

struct DirCase {
  const char* name;
  int error;
  char drive;
  const char* dos;  // the directory as programs see it (UTF-8 here)
};

TEST_F(DosPathTest, DirectoryNamesGiveTheirDiskSpelling) {
  // Two codes differ from those for files: an empty name gives 3 instead of 2, and an unknown
  // drive 15 instead of 3. A link inside the drive keeps its own name, so "\link_in" does not turn
  // into "\Lessons".
  const DirCase cases[] = {
      {"C:\\LESSONS", 0, 'C', "\\Lessons"},
      {"sub", 0, 'C', "\\Lessons\\sub"},
      {"..", 0, 'C', "\\"},
      {"\\", 0, 'C', "\\"},
      {"d:PICS", 0, 'D', "\\Pics"},
      {"D:", 0, 'D', "\\"},
      {"\\УРОК", 0, 'C', "\\Урок"},
      {"\\link_in", 0, 'C', "\\link_in"},
      {"", 3, 0, nullptr},
      {"\\missing", 3, 0, nullptr},
      {"cuspr.dat", 3, 0, nullptr},
      {"..\\..", 3, 0, nullptr},
      {"x|y", 3, 0, nullptr},
      {"E:\\", 15, 0, nullptr},
      {"#:\\", 15, 0, nullptr},
      {"\\link_out", 5, 0, nullptr},
  };
  for (const DirCase& c : cases) {
    SCOPED_TRACE(c.name);
    dos_path::Resolved r;
    ASSERT_EQ(dos_path::resolve_dir(dos_, to_cp866(c.name).bytes(), r), c.error);
    if (c.error != 0) continue;
    EXPECT_EQ(r.drive, c.drive);
    EXPECT_EQ(dos_path::join_dos(r.parts), to_cp866(c.dos).bytes());
    EXPECT_TRUE(r.is_dir);
  }
}

TEST(DosPathUpperCase, FoldsAsciiAndCyrillic) {
  // Lower-case Cyrillic lies in two runs in CP866, so one fixed distance is not enough: п goes
  // from 0xAF to 0x8F, but р from 0xE0 to 0x90. The letters ё, ї, є and ў stand apart from both
  // runs. é has no CP866 code and is already a question mark before the folding.
  EXPECT_EQ(dos_path::upper_cp866(to_cp866("abz.é-ёжик_пряник_їєў").bytes()),
            to_cp866("ABZ.?-ЁЖИК_ПРЯНИК_ЇЄЎ").bytes());
}

}  // namespace
}  // namespace parta
