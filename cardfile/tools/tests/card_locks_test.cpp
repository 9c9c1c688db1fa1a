// Card files in use: the tools and a second program leave alone what a
// program holds, and two programs started on one directory never mix their
// writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card_tools.h"
#include "parta/cp866.h"
#include "parta/testing/case_name.h"
#include "parta/testing/command_run.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using parta::cardfile::CardDescription;
using parta::testing::TempDir;

const fs::path kSamples = PARTA_DATA_OUT "/lessons";

using Cli = parta::testing::CommandRun;

using parta::testing::RunCommand;
using parta::testing::ShellQuote;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path CopySamples(const fs::path& dir) {
  for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"})
    fs::copy_file(kSamples / "phones" / f, dir / f);
  return dir;
}

// A lock as another program holds it: on an open file of its own.
class HeldLock {
 public:
  HeldLock(const fs::path& file, bool exclusive)
      : fd_(::open(file.c_str(), exclusive ? O_RDWR : O_RDONLY)) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    locked_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
  }
  ~HeldLock() { ::close(fd_); }
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

struct ToolCase {
  const char* name;
  std::string args;  // after the binary; DIR and CSV stand for the folders
  bool binary_is_cardcsv;
  int exit_under_shared;  // while a program only reads
};
PARTA_PRINTS_FIELDS(ToolCase)

std::string Expand(std::string args, const fs::path& dir, const fs::path& csv) {
  for (const auto& [from, to] : {std::pair{std::string("DIR"), ShellQuote(dir)},
                                 std::pair{std::string("CSV"), ShellQuote(csv)}}) {
    for (auto at = args.find(from); at != std::string::npos; at = args.find(from, at + to.size()))
      args.replace(at, from.size(), to);
  }
  return args;
}

class ToolsUnderLock : public ::testing::TestWithParam<ToolCase> {};

// Under a program's exclusive lock every tool refuses with one clear line and
// exit code 2 and changes nothing; under a reader's shared lock, checking and
// export go on while repair and import still refuse.
TEST_P(ToolsUnderLock, RefuseWhatAProgramHolds) {
  const ToolCase& c = GetParam();
  TempDir tmp;
  const fs::path dir = CopySamples(tmp.path());
  const fs::path csv = tmp.path() / "in.csv";
  std::ofstream(csv, std::ios::binary) << "Код,Фамилия\r\n0999,Новиков\r\n";
  const std::string command = std::string(c.binary_is_cardcsv ? CARDCSV_BINARY : CARDCHECK_BINARY) +
                              " " + Expand(c.args, dir, csv);
  const std::string before = ReadText(dir / "CUSPR.DAT");
  {
    HeldLock held(dir / "CUSPR.DAT", true);
    ASSERT_TRUE(held.locked());
    const Cli cli = RunCommand(command);
    EXPECT_EQ(cli.exit_code, 2) << cli.out;
    EXPECT_NE(cli.out.find("are open in another program; try again when it has ended\n"),
              std::string::npos)
        << cli.out;
    EXPECT_EQ(ReadText(dir / "CUSPR.DAT"), before);
  }
  {
    HeldLock held(dir / "CUSPR.DAT", false);
    ASSERT_TRUE(held.locked());
    const Cli cli = RunCommand(command);
    EXPECT_EQ(cli.exit_code, c.exit_under_shared) << cli.out;
    EXPECT_EQ(ReadText(dir / "CUSPR.DAT"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolsUnderLock,
    ::testing::Values(ToolCase{"Check", "phones DIR", false, 0},
                      ToolCase{"CheckFiles",
                               "DIR/CUSPR.DAT 337 DIR/CUSPR.IXC:4:u DIR/CUSPR.IXN:30:d", false, 0},
                      ToolCase{"Repair", "--repair phones DIR", false, 2},
                      ToolCase{"Export", "export phones DIR CSV.out", true, 0},
                      ToolCase{"Import", "import phones DIR CSV", true, 2}),
    parta::testing::CaseName());

// The phone list as a pupil runs it: headless, adding cards from a key script.
struct Phones {
  pid_t pid = -1;
  static Phones Start(const fs::path& dir, const fs::path& keys, const fs::path& snaps) {
    Phones p;
    p.pid = ::fork();
    if (p.pid == 0) {
      ::setenv("PARTA_BACKEND", "headless", 1);
      ::setenv("PARTA_DRIVES", ("C=" + dir.string()).c_str(), 1);
      ::setenv("PARTA_KEYS", keys.c_str(), 1);
      ::setenv("PARTA_SNAP_DIR", snaps.c_str(), 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execl(PHONES_BINARY, PHONES_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return p;
  }
  int Wait() const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// 150 cards with codes PREFIX000..PREFIX149 (the add command, F2 each), then the exit item.
fs::path AddScript(const fs::path& file, char prefix) {
  std::ofstream out(file);
  out << "snap:first Enter\n";
  for (int i = 0; i < 150; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%c%03d", prefix, i);
    out << "\"" << code << "\" Tab Tab \"Фамилия" << prefix << "\" F2\n";
  }
  out << "Esc Left Enter\n";
  return file;
}

int LiveRecords(const fs::path& data) {
  const std::string bytes = ReadText(data);
  int live = 0;
  for (std::size_t at = 337; at + 337 <= bytes.size(); at += 337)
    live += bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 0 && bytes[at + 3] == 0;
  return live;
}

// Both programs started at once on one directory: each either stores all its
// cards or refuses with its message and stores nothing; the files always pass
// the checker.
TEST(TwoPrograms, EitherStoreEveryCardOrRefuseAndStoreNothing) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TempDir tmp;
    const fs::path dir = tmp.path() / "C";
    fs::create_directories(dir);
    CopySamples(dir);
    const int before = LiveRecords(dir / "CUSPR.DAT");
    std::vector<Phones> runs;
    for (char prefix : {'A', 'B'}) {
      const fs::path snaps = tmp.path() / (std::string("snaps") + prefix);
      fs::create_directories(snaps);
      runs.push_back(Phones::Start(
          dir, AddScript(tmp.path() / (std::string("keys") + prefix), prefix), snaps));
    }
    int finished = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const int code = runs[i].Wait();
      if (code == 0) {
        ++finished;
        continue;
      }
      EXPECT_EQ(code, 3) << "refused, with the program's own code";
      const fs::path end = tmp.path() / (std::string("snaps") + "AB"[i]) / "first.txt";
      EXPECT_NE(ReadText(end).find("Картотека открыта в другой программе"), std::string::npos)
          << ReadText(end);
    }
    EXPECT_GE(finished, 1);
    EXPECT_EQ(LiveRecords(dir / "CUSPR.DAT"), before + 150 * finished);
    const Cli check = RunCommand(std::string(CARDCHECK_BINARY) + " phones " + ShellQuote(dir));
    EXPECT_EQ(check.exit_code, 0) << check.out;
  }
}

// A program killed while it adds cards leaves no lock behind: the next start
// gets the files at once, and what it repairs leaves them sound.
TEST(TwoPrograms, AKilledProgramsFilesCanBeUsedAtOnce) {
  TempDir tmp;
  const fs::path dir = CopySamples(tmp.path());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const CardDescription& card = *parta::cardfile::tools::FindCard("phones");
    parta::cardfile::tools::RunInDirectory(dir, [&] {
      parta::cardfile::tools::OpenCard files(card);
      std::vector<std::string> changes;
      files.OpenRepairing(changes);
      for (int i = 0;; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "K%03d", i % 1000);
        const parta::cardfile::Record record = parta::cardfile::MakeRecord(
            card, {code, "", parta::to_cp866("Убитый").bytes(), "", "", "", "", "", ""});
        std::int32_t rec = 0;
        files.engine.AddRec(files.data, rec, record);
        parta::Cp866Text key = parta::Cp866Text::FromBytes(card.primary_key(record));
        files.engine.AddKey(files.primary, rec, key);
        key.bytes() = card.secondary_key(record);
        files.engine.AddKey(files.secondary, rec, key);
        files.FlushAll();
        if (i == 0 && ::write(ready[1], "y", 1) != 1) ::_exit(1);
      }
    });
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  Cli check = RunCommand(std::string(CARDCHECK_BINARY) + " --repair phones " + ShellQuote(dir));
  EXPECT_EQ(check.exit_code, 2) << check.out;
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  check = RunCommand(std::string(CARDCHECK_BINARY) + " --repair phones " + ShellQuote(dir));
  EXPECT_EQ(check.exit_code, 0) << check.out;
  check = RunCommand(std::string(CARDCHECK_BINARY) + " phones " + ShellQuote(dir));
  EXPECT_EQ(check.exit_code, 0) << check.out;
}

// Shell commands started together: each child waits at the gate until the
// parent has forked them all, so both meet an empty folder at once.
class Gate {
 public:
  Gate() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Gate() {
    for (const int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  pid_t Start(const std::string& command, const fs::path& output) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds_[1]);
      char byte = 0;
      while (::read(fds_[0], &byte, 1) > 0) {
      }
      const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }
  void Release() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

int WaitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rounds of a race: PARTA_RACE_ROUNDS when set (a long run by hand), else a
// few for the default run.
int RaceRounds() {
  const char* rounds = std::getenv("PARTA_RACE_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 15;
}

struct Racer {
  const char* name;
  // The command that adds the card with code PREFIX000 in dir; files of its
  // own go into tmp.
  std::string (*command)(const fs::path& dir, const fs::path& tmp, char prefix);
  int refused_code;
  // Where its refusal is said: the program's last screen, or the tool's output.
  fs::path (*said_at)(const fs::path& tmp, char prefix);
  const char* refusal;
};
PARTA_PRINTS_FIELDS(Racer)

std::string ProgramAdding(const fs::path& dir, const fs::path& tmp, char prefix) {
  const std::string p(1, prefix);
  const fs::path keys = tmp / ("keys" + p), snaps = tmp / ("snaps" + p);
  fs::create_directories(snaps);
  std::ofstream(keys) << "snap:first Enter\n\"" << prefix << "000\" Tab Tab \"Фамилия" << prefix
                      << "\" F2\nEsc Left Enter\n";
  return "PARTA_BACKEND=headless PARTA_DRIVES=" + ShellQuote("C=" + dir.string()) +
         " PARTA_KEYS=" + ShellQuote(keys) + " PARTA_SNAP_DIR=" + ShellQuote(snaps) + " " +
         PHONES_BINARY;
}

std::string Importing(const fs::path& dir, const fs::path& tmp, char prefix) {
  const fs::path csv = tmp / (std::string(1, prefix) + ".csv");
  std::ofstream(csv, std::ios::binary) << "Код,Фамилия\r\n" << prefix << "000,Импорт\r\n";
  return std::string(CARDCSV_BINARY) + " import phones " + ShellQuote(dir) + " " + ShellQuote(csv);
}

fs::path LastScreen(const fs::path& tmp, char prefix) {
  return tmp / ("snaps" + std::string(1, prefix)) / "first.txt";
}
fs::path Output(const fs::path& tmp, char prefix) { return tmp / ("out" + std::string(1, prefix)); }

class EmptyFolder : public ::testing::TestWithParam<Racer> {};

// Two programs, or two imports, released together on a folder without card
// files: the files are made once, every card a racer stored (exit code 0) is
// there afterwards, one that refused says so and stored nothing, and the
// files pass the checker.
TEST_P(EmptyFolder, TwoRacersLoseNoCard) {
  const Racer& racer = GetParam();
  const int rounds = RaceRounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    TempDir tmp;
    const fs::path dir = tmp.path() / "C";
    fs::create_directories(dir);
    Gate gate;
    std::vector<pid_t> pids;
    for (const char prefix : {'A', 'B'})
      pids.push_back(
          gate.Start(racer.command(dir, tmp.path(), prefix), Output(tmp.path(), prefix)));
    gate.Release();
    int codes[2] = {WaitFor(pids[0]), WaitFor(pids[1])};
    const fs::path csv = tmp.path() / "all.csv";
    const Cli exported = RunCommand(std::string(CARDCSV_BINARY) + " export phones " +
                                    ShellQuote(dir) + " " + ShellQuote(csv));
    ASSERT_EQ(exported.exit_code, 0) << exported.out;
    const std::string cards = ReadText(csv);
    int stored = 0;
    for (int i = 0; i < 2; ++i) {
      const char prefix = "AB"[i];
      const bool there = cards.find(std::string(1, prefix) + "000,") != std::string::npos;
      if (codes[i] == 0) {
        ++stored;
        EXPECT_TRUE(there) << prefix << " stored its card, and it is gone:\n" << cards;
      } else {
        EXPECT_EQ(codes[i], racer.refused_code)
            << prefix << ": " << ReadText(Output(tmp.path(), prefix));
        EXPECT_FALSE(there) << cards;
        const std::string said = ReadText(racer.said_at(tmp.path(), prefix));
        EXPECT_NE(said.find(racer.refusal), std::string::npos) << said;
      }
    }
    EXPECT_GE(stored, 1);
    EXPECT_EQ(std::count(cards.begin(), cards.end(), '\n'), 1 + stored) << cards;
    const Cli check = RunCommand(std::string(CARDCHECK_BINARY) + " phones " + ShellQuote(dir));
    EXPECT_EQ(check.exit_code, 0) << check.out;
    if (::testing::Test::HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Racers, EmptyFolder,
    ::testing::Values(Racer{"Programs", ProgramAdding, 3, LastScreen,
                            "Картотека открыта в другой программе"},
                      Racer{"Imports", Importing, 2, Output,
                            "are open in another program; try again when it has ended"}),
    parta::testing::CaseName());

}  // namespace
