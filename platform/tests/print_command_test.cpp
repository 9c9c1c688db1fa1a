// Printer commands that never read, read slowly or leave children behind:
// the program never waits for them, and none outlives the session. Each
// printout is a job of its own, named for the pupil and the lesson.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "parta/cp866.h"
#include "parta/printer.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "print_jobs.h"

namespace parta {
namespace {

using testing::JobsHost;
using testing::process_ended;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::read_file;
using testing::TempDir;

std::string first_line(const fs::path& file) {
  const std::string text = read_file(file);
  return text.substr(0, text.find('\n'));
}

int line_count(const fs::path& file) {
  const std::string text = read_file(file);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Waits up to 10 s for a file to appear.
bool appears(const fs::path& file) {
  for (int i = 0; i < 1000 && !fs::exists(file); ++i) ::usleep(10'000);
  return fs::exists(file);
}

class PrintCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = Settings::headless(dir_.path(), "");
    settings_.clock = "2024-05-06 07:08:09";
  }
  fs::path file(const std::string& name) const { return dir_.path() / name; }
  std::string quoted(const std::string& name) const { return "'" + file(name).string() + "'"; }
  // Runs the body as a program; the session, and with it the jobs, end after.
  double run(const std::function<void()>& body) {
    const Clock::time_point start = Clock::now();
    testing::RunBody(settings_, body, false, std::make_unique<JobsHost>(jobs_));
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  TempDir dir_;
  Settings settings_;
  std::vector<PrintJob> jobs_;
};

constexpr int kLines = 3000;
const Cp866Text kLine = Cp866Text("Иванов Иван Иванович, 222-33-44, ул. Ленина, д. 1, кв. 1"_cp);

void print_phone_list() {
  lpt::Open();
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(lpt::WriteLn(kLine), 0) << i;
  lpt::EndJob();
}

// A command that never reads: the list (more than a pipe holds) is taken at
// once; the command is ended after the timeout, with its group, and the job
// is kept as a file, which the notice names.
TEST_F(PrintCommandTest, ACommandThatNeverReadsIsEndedAndTheJobKept) {
  settings_.print_timeout = 1;
  settings_.printer = "|echo $$ > " + quoted("pid") + "; exec sleep 1000";
  double printing = 0;
  ::testing::internal::CaptureStderr();
  const double total = run([&] {
    const Clock::time_point start = Clock::now();
    print_phone_list();
    printing = std::chrono::duration<double>(Clock::now() - start).count();
  });
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("took too long"), std::string::npos);
  // Both far below what a blocked write would take (for ever).
  EXPECT_LT(printing, 5.0);
  EXPECT_LT(total, 10.0);
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_FALSE(jobs_[0].ok);
  const fs::path kept = settings_.printer_dir / "test-20240506-070809.txt";
  EXPECT_EQ(jobs_[0].kept, kept);
  EXPECT_EQ(line_count(kept), kLines);
  EXPECT_EQ(first_line(kept), to_utf8(kLine) + "\r");
  EXPECT_TRUE(process_ended(first_line(file("pid"))));
}

// A slow printer: the program goes on at once, the command gets the whole
// list while it reads, and the session's end gives it time to finish.
TEST_F(PrintCommandTest, ASlowCommandPrintsTheWholeJobWhileTheProgramGoesOn) {
  settings_.printer =
      "|while IFS= read -r l; do printf '%s\\n' \"$l\"; sleep 0.005; done > " + quoted("out");
  constexpr int kSlowLines = 300;
  run([&] {
    lpt::Open();
    for (int i = 0; i < kSlowLines; ++i) ASSERT_EQ(lpt::WriteLn("line"), 0);
    lpt::EndJob();
    EXPECT_LT(line_count(file("out")), kSlowLines);  // the program did not wait
  });
  EXPECT_EQ(line_count(file("out")), kSlowLines);
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(jobs_[0].ok);
  EXPECT_TRUE(jobs_[0].kept.empty());
}

// What a command leaves running in its group ends with its job.
TEST_F(PrintCommandTest, ChildrenLeftBehindEndWithTheJob) {
  settings_.printer = "|sleep 60 & echo $! > " + quoted("pid") + "; cat > " + quoted("out");
  run([&] {
    lpt::Open();
    lpt::WriteLn("x");
    lpt::EndJob();
    ASSERT_TRUE(appears(file("pid")));
    const std::string pid = first_line(file("pid"));
    for (int i = 0; i < 500 && !process_ended(pid); ++i) ::usleep(10'000);
    EXPECT_TRUE(process_ended(pid));  // before the run ends
  });
  EXPECT_EQ(read_file(file("out")), "x\r\n");
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_TRUE(jobs_[0].ok);
}

// A fake lp records its arguments, its environment and its input; the job
// file appears (renamed) once the input has ended.
void write_fake_lp(const fs::path& bin, const fs::path& out) {
  fs::create_directories(bin);
  const fs::path lp = bin / "lp";
  std::ofstream(lp) << "#!/bin/sh\n"
                       "n=$$\n"
                       "{ printf '%s\\n' \"$@\"; echo \"title=$PARTA_JOB_TITLE\";"
                       " echo \"pupil=${PARTA_PUPIL-unset}\"; cat; } > '"
                    << out.string() << ".$n.part'\n"
                    << "mv '" << out.string() << ".$n.part' '" << out.string() << ".$n'\n";
  fs::permissions(lp, fs::perms::owner_all);
}

std::vector<fs::path> jobs_in(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && !name.ends_with(".part")) found.push_back(e.path());
  }
  return found;
}

// The job reaches lp at the end of the printout, not of the lesson, titled
// with the pupil's name and the lesson; a name with the shell's characters
// stays a name.
TEST_F(PrintCommandTest, AJobIsSentWhenThePrintoutEndsWithItsTitle) {
  const fs::path bin = dir_.path() / "bin";
  write_fake_lp(bin, file("job"));
  settings_.printer = "|" + (bin / "lp").string() + " -d room12";
  settings_.pupil = "Петрова \"$(touch " + file("pwned").string() + ")\" `id`";
  run([&] {
    lpt::Open();
    lpt::WriteLn("Строка"_cp);
    lpt::EndJob();
    // While the lesson goes on: sent, and (lp being quick) noticed.
    EXPECT_EQ(jobs_in(dir_.path(), "job.").size(), 1u);
    EXPECT_EQ(jobs_.size(), 1u);
  });
  const std::vector<fs::path> sent = jobs_in(dir_.path(), "job.");
  ASSERT_EQ(sent.size(), 1u);
  const std::string title = settings_.pupil + " — Test";
  EXPECT_EQ(read_file(sent[0]), "-t\n" + title + "\n-d\nroom12\ntitle=" + title +
                                    "\npupil=" + settings_.pupil + "\nСтрока\r\n");
  EXPECT_FALSE(fs::exists(file("pwned")));
  ASSERT_EQ(jobs_.size(), 1u);
  EXPECT_EQ(jobs_[0].command, (bin / "lp").string() + " -d room12");
}

// A title option of the setting's own stays; a command other than lp or lpr
// finds the title in its environment only.
TEST_F(PrintCommandTest, TheTitleOptionOnlyForLpWithoutOne) {
  const fs::path bin = dir_.path() / "bin";
  write_fake_lp(bin, file("job"));
  struct Case {
    const char* name;
    std::string command;
    std::string args;
  };
  const std::string lp = (bin / "lp").string();
  const Case cases[] = {
      {"own_title", lp + " -t Own -d room12", "-t\nOwn\n-d\nroom12\n"},
      {"via_sh", "sh " + lp + " -d room12", "-d\nroom12\n"},
      {"plain", lp, "-t\nTest\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& old : jobs_in(dir_.path(), "job.")) fs::remove(old);
    settings_.printer = "|" + c.command;
    run([] {
      lpt::Open();
      lpt::WriteLn("x");
    });
    const std::vector<fs::path> sent = jobs_in(dir_.path(), "job.");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(read_file(sent[0]), c.args + "title=Test\npupil=unset\nx\r\n");
  }
}

// A run's printouts (ended by EndJob, a form feed, the run's end) are jobs of
// their own, each a run of the command.
TEST_F(PrintCommandTest, EachPrintoutIsAJobOfItsOwn) {
  settings_.printer = "|cat > " + quoted("out") + ".$$";
  run([] {
    lpt::Open();
    lpt::WriteLn("one");
    lpt::EndJob();
    lpt::Write("two\f\r\n");
    lpt::WriteLn("three");
  });
  EXPECT_EQ(jobs_.size(), 3u);
  std::multiset<std::string> printed;
  for (const fs::path& f : jobs_in(dir_.path(), "out.")) printed.insert(read_file(f));
  EXPECT_EQ(printed, (std::multiset<std::string>{"one\r\n", "two\f\r\n", "three\r\n"}));
}

}  // namespace
}  // namespace parta
