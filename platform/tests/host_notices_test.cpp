// What a host learns of a run besides the screen and the keys: files written
// back (a host may keep the drives elsewhere) and complete printer jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "parta/dos.h"
#include "parta/printer.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "print_jobs.h"

namespace parta {
namespace {

using testing::JobsHost;

namespace fs = std::filesystem;

class RecordingHost final : public Host {
 public:
  explicit RecordingHost(std::vector<std::string>& log) : log_(log) {}
  void files_changed() override { log_.push_back("files"); }
  void printed(const PrintJob& job) override {
    log_.push_back("printed " + testing::read_file(job.file));
  }

 private:
  std::vector<std::string>& log_;
};

std::vector<std::string> notices(const fs::path& dir, ProgramMain main) {
  std::vector<std::string> log;
  testing::RunBody(Settings::headless(dir, ""), std::move(main), false,
                   std::make_unique<RecordingHost>(log));
  return log;
}

TEST(HostNotices, EveryWrittenFileClosedCommittedOrErased) {
  testing::TempDir dir;
  const auto log = notices(dir.path(), [] {
    dos::File f;
    ASSERT_EQ(f.Create("A.DAT"), 0);
    ASSERT_EQ(f.Write("abc", 3), 0);
    ASSERT_EQ(f.Commit(), 0);  // a new file put in place
    ASSERT_EQ(f.Write("d", 1), 0);
    ASSERT_EQ(f.Commit(), 0);  // written in place from then on
    ASSERT_EQ(f.Close(), 0);
    dos::File read;
    ASSERT_EQ(read.Open("A.DAT", dos::Access::Read), 0);
    ASSERT_EQ(read.Close(), 0);  // only read: nothing changed
    ASSERT_EQ(dos::Erase("A.DAT"), 0);
    EXPECT_NE(dos::Erase("A.DAT"), 0);  // nothing there: no notice
  });
  EXPECT_EQ(log, (std::vector<std::string>{"files", "files", "files", "files"}));
}

TEST(HostNotices, APrinterJobOnceItIsComplete) {
  testing::TempDir dir;
  EXPECT_EQ(notices(dir.path(), [] { lpt::Open(); }), std::vector<std::string>{});
  const auto log = notices(dir.path(), [] {
    lpt::Open();
    lpt::WriteLn("one");
    lpt::Close();
    lpt::Open();
    lpt::WriteLn("two");
  });
  EXPECT_EQ(log, (std::vector<std::string>{"printed one\n", "printed two\n"}));
}

// Each job's destination and whether it got there, for every kind of printer.
TEST(HostNotices, APrinterJobsDestinationAndSuccess) {
  testing::TempDir dir;
  const fs::path out = dir.path() / "out.prn";
  testing::write_file(dir.path() / "blocked", "");
  struct Case {
    const char* name;
    std::string printer;
    std::vector<PrintJob> jobs;
  };
  const std::vector<Case> cases = {
      {"file", out.string(), {{PrintJob::To::File, out, {}, true, {}}}},
      {"file_unwritable",
       (dir.path() / "no" / "such.prn").string(),
       {{PrintJob::To::File, dir.path() / "no" / "such.prn", {}, false, {}}}},
      {"command", "|cat >/dev/null", {{PrintJob::To::Command, {}, "cat >/dev/null", true, {}}}},
      {"command_fails",
       "|cat >/dev/null; exit 3",
       {{PrintJob::To::Command, {}, "cat >/dev/null; exit 3", false, {}}}},
      {"command_missing",
       "|exec /no/such/lp",
       {{PrintJob::To::Command, {}, "exec /no/such/lp", false, {}}}},
      {"offline", "offline", {}},
      // The default printer, its folder blocked by a file.
      {"job_file_unwritable", "", {{PrintJob::To::JobFile, dir.path() / "blocked", {}, false, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings = Settings::headless(dir.path(), "");
    settings.printer = c.printer;
    settings.printer_dir = dir.path() / "blocked";
    std::vector<PrintJob> jobs;
    testing::RunBody(
        settings,
        [] {
          lpt::Open();
          lpt::WriteLn("one");
          lpt::Close();
          lpt::Open();  // opened and closed without a write: no job
          lpt::Close();
        },
        false, std::make_unique<JobsHost>(jobs));
    EXPECT_EQ(jobs, c.jobs);
  }
}

}  // namespace
}  // namespace parta
