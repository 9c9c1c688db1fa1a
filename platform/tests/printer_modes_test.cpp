#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dos_test_run.h"
#include "parta/cp866.h"
#include "parta/printer.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_on_machine;
using testing::TempDir;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = Settings::headless(dir_.path(), "");
    settings_.clock = "2024-05-06 07:08:09";
  }
  fs::path jobs() const { return settings_.printer_dir; }

  TempDir dir_;
  Settings settings_;
};

TEST_F(PrinterTest, DefaultJobIsReadableUtf8Text) {
  run_on_machine(settings_, [] {
    EXPECT_EQ(lpt::Open(), 0);
    EXPECT_EQ(lpt::WriteLn("Привет, мир"_cp), 0);
    EXPECT_EQ(lpt::Write("a\tb\x07\fc\r"), 0);  // bell dropped, form feed on its own line
    EXPECT_EQ(lpt::Write("\nline\r\n\f\r\nlast"), 0);
  });
  const fs::path job = jobs() / "test-20240506-070809.txt";
  ASSERT_TRUE(fs::exists(job));
  EXPECT_EQ(read_file(job), "Привет, мир\na\tb\n\f\nc\nline\n\f\nlast\n");
}

TEST_F(PrinterTest, EachRunIsItsOwnJobEvenWithinOneSecond) {
  for (int i = 0; i < 3; ++i) run_on_machine(settings_, [] { lpt::Open(), lpt::WriteLn("x"); });
  run_on_machine(settings_, [] { lpt::Open(); });  // nothing printed, no file
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809.txt"), "x\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-2.txt"), "x\n");
  EXPECT_EQ(read_file(jobs() / "test-20240506-070809-3.txt"), "x\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(jobs()), fs::directory_iterator()), 3);
}

TEST_F(PrinterTest, CloseEndsTheJobAndWritesThenFail) {
  run_on_machine(settings_, [] {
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
  for (int i = 0; i < 2; ++i)
    run_on_machine(settings_, [] { lpt::Open(), lpt::Write("Печать\r\n\f"_cp); });
  EXPECT_EQ(read_file(out), bytes + bytes);
}

TEST_F(PrinterTest, PipeSettingFeedsTheCommand) {
  const fs::path out = dir_.path() / "piped.prn";
  settings_.printer = "|cat > '" + out.string() + "'";
  run_on_machine(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::WriteLn("Строка"_cp), 0);
    EXPECT_EQ(lpt::Write("\x0c"), 0);
  });
  EXPECT_EQ(read_file(out), "Строка\r\n\f"_cp.bytes());  // complete once the run has ended
}

TEST_F(PrinterTest, ACommandThatStopsReadingMakesThePrinterNotReady) {
  settings_.printer = "|exit 0";
  run_on_machine(settings_, [] {
    lpt::Open();
    const std::string block(1 << 16, 'x');
    int rc = 0;
    for (int i = 0; i < 64 && rc == 0; ++i) rc = lpt::Write(Cp866View::FromBytes(block));
    EXPECT_EQ(rc, 160);  // and no SIGPIPE ended the process
  });
}

TEST_F(PrinterTest, ACommandThatFailsOrEndsAtOnceIsNoPrinter) {
  for (const char* command : {"|false", "|no-such-printer-program-here", "|true"}) {
    settings_.printer = command;
    run_on_machine(settings_, [&] {
      lpt::Open();
      EXPECT_EQ(lpt::WriteLn("x"), 160) << command;
    });
  }
}

TEST_F(PrinterTest, ACommandThatDoesNotFinishIsLeftToItselfAtTheEnd) {
  settings_.printer = "|exec >/dev/null 2>&1; cat; sleep 8";
  ::testing::internal::CaptureStderr();
  run_on_machine(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::WriteLn("x"), 0);
  });
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("still running"), std::string::npos);
}

TEST_F(PrinterTest, AFifoNobodyReadsIsAPrinterNotReady) {
  const fs::path fifo = dir_.path() / "lpt.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  settings_.printer = fifo.string();
  run_on_machine(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::Write("x"), 160);
  });
}

TEST_F(PrinterTest, OfflineOpensButCannotPrint) {
  settings_.printer = "offline";
  run_on_machine(settings_, [] {
    EXPECT_EQ(lpt::Open(), 0);
    EXPECT_EQ(lpt::WriteLn("x"), 160);
  });
  EXPECT_FALSE(fs::exists(jobs()));
}

TEST_F(PrinterTest, UnwritablePlaceMakesThePrinterNotReady) {
  settings_.printer = (dir_.path() / "no-such-dir" / "lpt.prn").string();
  run_on_machine(settings_, [] {
    lpt::Open();
    EXPECT_EQ(lpt::Write("x"), 160);
  });
}

}  // namespace
}  // namespace parta
