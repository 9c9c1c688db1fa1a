/*
 * Each test sets up a printer, runs a small program that prints through lpt, and afterwards
 * compares the files or processes left behind. The cases cover text files, raw files, piped
 * commands and printers that cannot take data, where a write returns 160. File contents are read
 * after RunBody returns, because the end of a run also ends its last job. The fixture's settings
 * carry over between runs inside one test, so a loop changes only what differs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "parta/cp866.h"
#include "parta/printer.h"
#include "parta/testing/host_files.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"
#include "print_jobs.h"

namespace parta {
namespace {

using testing::process_ended;

namespace fs = std::filesystem;
using testing::read_file;
using testing::RunBody;
using testing::TempDir;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = Settings::headless(dir_.path(), "");
    // A fixed clock makes the job names predictable: the first is test-20240506-070809.txt, and
    // later ones in the same folder get -2, -3 and so on.
    settings_.clock = "2024-05-06 07:08:09";
  }
  fs::path jobs() const { return settings_.printer_dir; }

  TempDir dir_;
  Settings settings_;
};

// A form feed ends a job, with the line end right after it.
TEST_F(PrinterTest, DefaultJobIsReadableUtf8Text) {
  RunBody(settings_, [] {
    EXPECT_EQ(lpt::Open(), 0);
    EXPECT_EQ(lpt::WriteLn("Привет, мир"_cp), 0);
    EXPECT_EQ(lpt::Write("a\tb\x07\fc\r"), 0);  // bell dropped, form feed on its own line
    // The line feed here completes the carriage return that ended the previous write, so "c" is
    // followed by one line end, not two.
    EXPECT_EQ(lpt::Write("\nline\r\n\f\r\nlast"), 0);
  });
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "Привет, мир\na\tb\n\f\n");
  // The second form feed closes this job together with the CR LF behind it; otherwise the third
  // file would begin with an empty line.
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-2.txt"), "c\nline\n\f\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-3.txt"), "last\n");
}

TEST_F(PrinterTest, EachRunIsItsOwnJobEvenWithinOneSecond) {
  for (int i = 0; i < 3; ++i) RunBody(settings_, [] { lpt::Open(), lpt::WriteLn("x"); });
  RunBody(settings_, [] { lpt::Open(); });  // nothing printed, no file
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "x\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-2.txt"), "x\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-3.txt"), "x\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs()), fs::directory_iterator()), 3);
}

// EndJob, the program's last line of a printout, and a pause in the
// printing end a job.
TEST_F(PrinterTest, EndJobAndAPauseEndAJob) {
  // Only the 300 ms sleep below exceeds this limit. "two" and "two more" follow each other
  // directly and share a job, while "three" starts a new one.
  settings_.print_pause_ms = 200;
  RunBody(settings_, [] {
    lpt::Open();
    lpt::WriteLn("one");
    lpt::EndJob();
    lpt::EndJob();  // no printout: no job
    lpt::WriteLn("two");
    lpt::WriteLn("two more");
    ::usleep(300'000);
    lpt::WriteLn("three");
  });
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "one\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-2.txt"), "two\ntwo more\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-3.txt"), "three\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs()), fs::directory_iterator()), 3);
}

TEST_F(PrinterTest, CloseEndsTheJobAndWritesThenFail) {
  RunBody(settings_, [] {
    // Text refused before Open is lost, not held back: the job file holds only "one".
    EXPECT_EQ(lpt::Write("early"), 160);
    lpt::Open();
    EXPECT_EQ(lpt::Write("one"), 0);
    lpt::Close();
    EXPECT_EQ(lpt::Write("late"), 160);
  });
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "one\n");
}

TEST_F(PrinterTest, FileSettingAppendsRawBytes) {
  const fs::path out = dir_.path() / "lpt.prn";
  settings_.printer = out.string();
  const std::string bytes = "Печать\r\n\f"_cp.bytes();
  // The second run must append to the first one's output. The bytes stay in CP866 with carriage
  // return and form feed intact, unlike the UTF-8 job files.
  for (int i = 0; i < 2; ++i)
    RunBody(settings_, [] { lpt::Open(), lpt::Write("Печать\r\n\f"_cp); });
  EXPECT_EQ(read_file(out), bytes + bytes);
}

// A command gets UTF-8 text unless it asks for the raw bytes; the control
// codes a text printer acts on stay either way.
TEST_F(PrinterTest, PipeSettingFeedsTheCommand) {
  struct Case {
    const char* name;
    const char* prefix;
    std::string expected;
  };
  // Bell, escape and delete are the three codes missing from the expected text; the raw case
  // passes them on.
  const Cp866Text printed = "Строка\r\n\tё№\x07\x1B\x7F\f"_cp;
  for (const Case& c : {
           Case{"text", "|", "Строка\r\n\tё№\f"},
           Case{"raw", "|raw:", printed.bytes()},
       }) {
    const fs::path out = dir_.path() / (std::string(c.name) + ".prn");
    settings_.printer = c.prefix + ("cat > '" + out.string() + "'");
    RunBody(settings_, [&] {
      lpt::Open();
      // In CP866 a letter is one byte, so 8 bytes are the six letters of the first word plus CR
      // LF. Both writes must reach the same run of the command, since a second "cat >" would
      // truncate the file.
      EXPECT_EQ(lpt::Write(printed.substr(0, 8)), 0) << c.name;
      EXPECT_EQ(lpt::Write(printed.substr(8)), 0) << c.name;
    });
    EXPECT_EQ(read_file(out), c.expected) << c.name;  // complete once the run has ended
  }
}

TEST_F(PrinterTest, ACommandThatStopsReadingMakesThePrinterNotReady) {
  settings_.printer = "|exit 0";
  RunBody(settings_, [] {
    lpt::Open();
    const std::string block(1 << 16, 'x');
    int rc = 0;
    // Up to 64 blocks of 64 KiB, 4 MiB in all, leave room for early writes to be accepted before
    // the command's exit is noticed; the loop stops at the first error.
    for (int i = 0; i < 64 && rc == 0; ++i) rc = lpt::Write(Cp866View::FromBytes(block));
    EXPECT_EQ(rc, 160);  // and no SIGPIPE ended the process
  });
}

TEST_F(PrinterTest, ACommandThatFailsOrEndsAtOnceIsNoPrinter) {
  // Even "true", which exits with success, counts as no printer, because it ends without taking
  // the job.
  for (const char* command : {"|false", "|no-such-printer-program-here", "|true"}) {
    settings_.printer = command;
    RunBody(settings_, [&] {
      lpt::Open();
      EXPECT_EQ(lpt::WriteLn("x"), 160) << command;
    });
  }
}

// A command still at work the timeout after its input ended is ended with
// everything it started, even one that ignores SIGTERM, and the job is kept.
TEST_F(PrinterTest, ACommandThatDoesNotFinishIsEndedWithItsGroup) {
  settings_.print_timeout = 1;
  // An ignored signal stays ignored in child processes, so in the second pass the background sleep
  // disregards SIGTERM as well as the shell.
  for (const char* trap : {"", "trap '' TERM; "}) {
    const fs::path pid_file = dir_.path() / "sleeper.pid";
    fs::remove(pid_file);
    // "cat" takes the whole input first, then "wait" holds the shell on a 60 s sleep, far beyond
    // the 1 s timeout. The recorded pid is the child's, so the check covers the group and not just
    // the shell.
    settings_.printer = std::string("|") + trap +
                        "exec >/dev/null 2>&1; cat; sleep 60 & echo $! > '" + pid_file.string() +
                        "'; wait";
    ::testing::internal::CaptureStderr();
    RunBody(settings_, [] {
      lpt::Open();
      EXPECT_EQ(lpt::WriteLn("x"), 0);
    });
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("took too long"), std::string::npos);
    const std::string pid = read_file(pid_file).substr(0, read_file(pid_file).find('\n'));
    ASSERT_FALSE(pid.empty()) << trap;
    // A killed process may take a moment to disappear, so this polls for up to 100 x 10 ms.
    for (int i = 0; i < 100 && !process_ended(pid); ++i) ::usleep(10'000);
    EXPECT_TRUE(process_ended(pid)) << trap;
  }
  // A kept job has the CR LF meant for the command, where a default text job would have a bare
  // line feed.
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "x\r\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-2.txt"), "x\r\n");
}

TEST_F(PrinterTest, AFifoNobodyReadsIsAPrinterNotReady) {
  const fs::path fifo = dir_.path() / "lpt.fifo";
  // An ordinary blocking open for writing waits until a FIFO has a reader, which would hang the
  // run here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  settings_.printer = fifo.string();
  RunBody(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::Write("x"), 160);
  });
}

TEST_F(PrinterTest, OfflineOpensButCannotPrint) {
  settings_.printer = "offline";
  RunBody(settings_, [] {
    // Opening succeeds even offline; the program learns of the trouble from its first write.
    EXPECT_EQ(lpt::Open(), 0);
    EXPECT_EQ(lpt::WriteLn("x"), 160);
  });
  EXPECT_FALSE(fs::exists(jobs()));
}

TEST_F(PrinterTest, UnwritablePlaceMakesThePrinterNotReady) {
  settings_.printer = (dir_.path() / "no-such-dir" / "lpt.prn").string();
  RunBody(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::Write("x"), 160);
  });
}

}  // namespace
}  // namespace parta
