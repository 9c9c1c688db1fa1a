// LPT1. Where the printed bytes go is the user's setting (PARTA_PRINTER):
//   empty      each run's output becomes a job file in the printer directory,
//              "<program>-YYYYMMDD-HHMMSS.txt" (then "-2", "-3", ... within one
//              second), readable UTF-8 text: CR LF and lone CR end a line, a
//              form feed stands on a line of its own ("\f"), a line end right
//              after it is absorbed, tabs stay, other control codes are dropped;
//   offline    the printer is not ready: every write gives 160;
//   |COMMAND   the printout piped to the command (sh -c), started by the first
//              write, as UTF-8 text: tabs, line ends (CR, LF) and form feeds
//              pass as they are, other control codes are dropped; so "|lp"
//              prints Cyrillic on any CUPS printer;
//   |raw:COMMAND  the programs' bytes piped as they are (CP866), for a printer
//              that takes them ("|raw:lp -o raw");
//   FILE       raw bytes appended to that host file.
// Without a printer directory the job goes to the program's current directory.
#include "parta/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "parta/cp866.h"
#include "parta/crt.h"

extern char** environ;

namespace parta {

namespace fs = std::filesystem;

constexpr int kPrinterNotReady = 160;

struct PrinterJob {
  virtual ~PrinterJob() = default;
  // Prints the bytes; false when they could not all be printed.
  virtual bool write(std::string_view bytes) = 0;
};

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t r = ::write(fd, bytes.data(), bytes.size());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(r));
  }
  return true;
}

class OfflinePrinter final : public PrinterJob {
 public:
  bool write(std::string_view) override { return false; }
};

// Raw bytes appended to a host file, opened by the first write.
class FilePrinter final : public PrinterJob {
 public:
  FilePrinter(fs::path path, Host& host) : path_(std::move(path)), host_(host) {}
  ~FilePrinter() override {
    if (fd_ >= 0) ::close(fd_);
    if (used_) host_.printed(PrintJob{PrintJob::To::File, path_, {}, !failed_});
  }

  bool write(std::string_view bytes) override {
    used_ = true;
    if (fd_ < 0) fd_ = open_for_append(path_);
    const bool ok = fd_ >= 0 && write_all(fd_, bytes);
    failed_ = failed_ || !ok;
    return ok;
  }

 private:
  // A FIFO nobody reads would block the open for ever: opened without
  // waiting, it gives ENXIO, and the printer is not ready.
  static int open_for_append(const fs::path& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

 private:
  fs::path path_;
  Host& host_;
  int fd_ = -1;
  bool used_ = false, failed_ = false;
};

// The printout as text for a printer that reads UTF-8: a character a byte,
// with the control codes a text printer acts on kept.
std::string printer_text(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (char c : cp866) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\t' || code == '\n' || code == '\r' || code == '\f')
      out += c;
    else if (code >= 0x20 && code != 0x7F)
      out += to_utf8(Cp866View::FromBytes(std::string_view(&c, 1)));
  }
  return out;
}

// The printout into the standard input of a command, started by the first
// write, in a process group of its own. A command that cannot start, fails or
// ends at once is a printer that is not ready; so is one that has ended
// before a later write. At the end of the run the command gets kFinishWait to
// finish its job; then its group is ended (SIGTERM, and SIGKILL after
// kTermWait), so a hung printer command never outlives the suite unseen.
class PipePrinter final : public PrinterJob {
 public:
  static constexpr int kStartWaitMs = 100;
  static constexpr int kFinishWaitMs = 5000;
  static constexpr int kTermWaitMs = 1000;

  PipePrinter(std::string command, bool raw, Host& host)
      : command_(std::move(command)), raw_(raw), host_(host) {}
  ~PipePrinter() override {
    if (fd_ >= 0) ::close(fd_);
    bool ended = true;
    if (child_ > 0 && !exited_within(kFinishWaitMs)) {
      std::fprintf(stderr, "parta: the printer command is still running after %d s; ending it\n",
                   kFinishWaitMs / 1000);
      end_group();
      ended = false;
    }
    // A command that had to be ended, or that ended badly, failed.
    if (started_)
      host_.printed(
          PrintJob{PrintJob::To::Command, {}, command_, !failed_ && ended && status_ == 0});
  }

  bool write(std::string_view bytes) override {
    const bool ok = (fd_ >= 0 || start()) && child_ > 0 && !exited_within(0) &&
                    write_without_sigpipe(raw_ ? std::string(bytes) : printer_text(bytes));
    failed_ = failed_ || !ok;
    return ok;
  }

 private:
  // True when the command has ended (it is reaped then) within ms.
  bool exited_within(int ms) {
    if (child_ <= 0) return true;
    for (int waited = 0;; waited += 10) {
      int status = 0;
      const pid_t r = ::waitpid(child_, &status, WNOHANG);
      if (r == child_ || (r < 0 && errno != EINTR)) {
        if (r == child_) status_ = status;
        child_ = -1;
        return true;
      }
      if (waited >= ms) return false;
      ::usleep(10'000);
    }
  }

  // True when the command has ended within ms; it is left unreaped, so its
  // process group id stays its own until the reaping.
  bool ended_unreaped_within(int ms) const {
    for (int waited = 0;; waited += 10) {
      siginfo_t info{};
      const int r = ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT);
      if (r < 0 && errno != EINTR) return true;
      if (r == 0 && info.si_pid == child_) return true;
      if (waited >= ms) return false;
      ::usleep(10'000);
    }
  }

  // The command and whatever it started in its group: asked to end, then made
  // to. The group is signalled before the leader is reaped, while its id
  // cannot have gone to another process.
  void end_group() {
    ::kill(-child_, SIGTERM);
    ended_unreaped_within(kTermWaitMs);
    ::kill(-child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }

  bool start() {
    if (started_) return false;  // a command that failed to start is not retried
    started_ = true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // The command gets no other descriptor of ours (an open file, a pipe of
    // whoever waits for our output).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &signals);
    posix_spawnattr_setpgroup(&attr, 0);  // a group of its own, to be ended whole
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::string shell = "/bin/sh", dash_c = "-c";
    char* argv[] = {shell.data(), dash_c.data(), command_.data(), nullptr};
    const int rc = ::posix_spawn(&child_, shell.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (rc != 0) {
      child_ = -1;
      ::close(ends[1]);
      return false;
    }
    fd_ = ends[1];
    // A printer command reads its input until the end; one that is gone at
    // once (false, a missing program) is no printer.
    return !exited_within(kStartWaitMs);
  }

  // A command that has stopped reading must not end the program with SIGPIPE:
  // the signal is held back for this thread and a pending one is taken away.
  bool write_without_sigpipe(std::string_view bytes) {
    sigset_t pipe_only, old;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    const bool ok = write_all(fd_, bytes);
    if (!ok && errno == EPIPE && !was_pending) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
  }

  std::string command_;
  bool raw_;
  Host& host_;
  bool started_ = false, failed_ = false;
  int status_ = 0;  // the wait status once the command has ended
  pid_t child_ = -1;
  int fd_ = -1;
};

// The run's printout as a readable UTF-8 text file, made by the first write.
// The host learns of the job once it is complete.
class JobFilePrinter final : public PrinterJob {
 public:
  JobFilePrinter(fs::path dir, std::string program, Host& host)
      : dir_(std::move(dir)), program_(std::move(program)), host_(host) {}
  ~JobFilePrinter() override {
    if (fd_ < 0) {
      // No file could be made: the job failed where it should have gone.
      if (failed_) host_.printed(PrintJob{PrintJob::To::JobFile, dir_, {}, false});
      return;
    }
    if (!line_start_) write_all(fd_, "\n");
    ::close(fd_);
    host_.printed(PrintJob{PrintJob::To::JobFile, path_, {}, !failed_});
  }

  bool write(std::string_view bytes) override {
    if (bytes.empty()) return true;
    if (fd_ < 0 && !create()) {
      failed_ = true;
      return false;
    }
    std::string text;
    for (char c : bytes) feed(static_cast<unsigned char>(c), text);
    const bool ok = write_all(fd_, text);
    failed_ = failed_ || !ok;
    return ok;
  }

 private:
  enum class After { Text, Cr, FormFeed };

  bool create() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string stamp = time_stamp();
    for (int n = 1; n < 1000; ++n) {
      std::string name = program_;
      name += '-';
      name += stamp;
      if (n > 1) name += "-" + std::to_string(n);
      name += ".txt";
      path_ = dir_ / name;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) return true;
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // The machine's clock, so that a fixed clock gives fixed names.
  static std::string time_stamp() {
    const crt::Date d = crt::GetDate();
    const crt::Time t = crt::GetTime();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, t.hour,
                  t.minute, t.second);
    return buf;
  }

  void end_line(std::string& out) {
    out += '\n';
    line_start_ = true;
  }

  void feed(unsigned char c, std::string& out) {
    switch (c) {
      case '\r':
        if (after_ != After::FormFeed) end_line(out);
        after_ = After::Cr;
        return;
      case '\n':
        if (after_ == After::Text) end_line(out);
        after_ = After::Text;
        return;
      case '\f':
        if (!line_start_) end_line(out);
        out += '\f';
        end_line(out);
        after_ = After::FormFeed;
        return;
      default:
        after_ = After::Text;
        if (c == '\t') {
          out += '\t';
        } else if (c >= 0x20 && c != 0x7F) {
          out +=
              to_utf8(Cp866View::FromBytes(std::string_view(reinterpret_cast<const char*>(&c), 1)));
        } else {
          return;
        }
        line_start_ = false;
    }
  }

  fs::path dir_;
  std::string program_;
  Host& host_;
  fs::path path_;
  int fd_ = -1;
  bool line_start_ = true, failed_ = false;
  After after_ = After::Text;
};

void delete_job(PrinterJob* job) { delete job; }

PrinterJob* make_job(Machine& m) {
  const Settings& s = m.session.settings();
  if (s.printer.empty()) {
    fs::path dir = s.printer_dir.empty() ? dos_current_host_dir(m.dos) : s.printer_dir;
    return new JobFilePrinter(std::move(dir), m.program.name, m.session.host());
  }
  if (s.printer == "offline") return new OfflinePrinter;
  if (s.printer.front() == '|') {
    constexpr std::string_view kRaw = "raw:";
    const std::string command = s.printer.substr(1);
    Host& host = m.session.host();
    if (command.starts_with(kRaw)) return new PipePrinter(command.substr(kRaw.size()), true, host);
    return new PipePrinter(command, false, host);
  }
  return new FilePrinter(s.printer, m.session.host());
}

}  // namespace

void finish_printer(PrinterState& printer) { printer.job.reset(); }

}  // namespace parta

namespace parta::lpt {

int Open() {
  Machine& m = current_machine();
  if (!m.printer.job) m.printer.job = {make_job(m), &delete_job};
  return 0;
}

int Write(Cp866View text) {
  PrinterState& printer = current_machine().printer;
  if (!printer.job) return kPrinterNotReady;
  return printer.job->write(text.bytes()) ? 0 : kPrinterNotReady;
}

int WriteLn(Cp866View text) { return Write(text + "\r\n"); }

void Close() { finish_printer(current_machine().printer); }

}  // namespace parta::lpt
