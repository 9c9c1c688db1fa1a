// LPT1. Where the printed bytes go is the user's setting (PARTA_PRINTER):
//   empty      each printout becomes a job file in the printer directory,
//              "<program>-YYYYMMDD-HHMMSS.txt" (then "-2", "-3", ... within one
//              second), readable UTF-8 text: CR LF and lone CR end a line, a
//              form feed stands on a line of its own ("\f"), a line end right
//              after it is absorbed, tabs stay, other control codes are dropped;
//   offline    the printer is not ready: every write gives 160;
//   |COMMAND   each printout piped to the command (sh -c), started by its
//              first write, as UTF-8 text: tabs, line ends (CR, LF) and form
//              feeds pass as they are, other control codes are dropped; so
//              "|lp" prints Cyrillic on any CUPS printer. The command finds the
//              job's title (the pupil's name and the lesson) in PARTA_JOB_TITLE
//              and the pupil's name in PARTA_PUPIL; lp and lpr get it as their
//              title option (-t, -T) unless the setting gives one;
//   |raw:COMMAND  the programs' bytes piped as they are (CP866), for a printer
//              that takes them ("|raw:lp -o raw");
//   FILE       raw bytes appended to that host file.
// Without a printer directory the job goes to the program's current directory.
//
// A printout ends, and is a job of its own from then on, at EndJob (a
// program's last line of it), after a form feed, after a pause in the
// printing (Settings::print_pause_ms) and when the run ends.
#include "parta/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/print_command.h"
#include "dos/unique_fd.h"
#include "machine/machine.h"
#include "parta/cp866.h"
#include "parta/crt.h"

namespace parta {

namespace fs = std::filesystem;

constexpr int kPrinterNotReady = 160;

// One printout; the destructor ends it, and the host learns of it.
struct PrinterJob {
  virtual ~PrinterJob() = default;
  // Prints the bytes; false when they could not all be printed.
  virtual bool write(std::string_view bytes) = 0;
  // The job has ended by itself: the next write begins another.
  virtual bool over() { return false; }
};

namespace {

// The machine's clock, so that a fixed clock gives fixed names.
std::string job_stamp() {
  const crt::Date d = crt::GetDate();
  const crt::Time t = crt::GetTime();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, t.hour,
                t.minute, t.second);
  return buf;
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
    fd_.reset();
    if (used_) host_.printed(PrintJob{PrintJob::To::File, path_, {}, !failed_, {}});
  }

  bool write(std::string_view bytes) override {
    used_ = true;
    if (!fd_) fd_ = open_for_append(path_);
    const bool ok = fd_ && dos::write_all(fd_.get(), bytes);
    failed_ = failed_ || !ok;
    return ok;
  }

 private:
  // A FIFO nobody reads would block the open for ever: opened without
  // waiting, it gives ENXIO, and the printer is not ready.
  static dos::UniqueFd open_for_append(const fs::path& path) {
    dos::UniqueFd fd(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666));
    if (!fd) return fd;
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
    return fd;
  }

 private:
  fs::path path_;
  Host& host_;
  dos::UniqueFd fd_;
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

// A printout piped to a command: the job of the session's print spool, which
// feeds the command from a thread of its own. A command that cannot start or
// ends at once is a printer that is not ready; so is one that has failed or
// stopped reading before a later write.
class CommandPrinter final : public PrinterJob {
 public:
  static constexpr std::chrono::milliseconds kReportWait{500};

  CommandPrinter(std::shared_ptr<CommandJob> job, std::string command, bool raw, Host& host)
      : job_(std::move(job)), command_(std::move(command)), raw_(raw), host_(host) {}
  // The spool reports the job once the command is done. A command that
  // finishes at once (lp handing the job to CUPS) is waited for, briefly, so
  // that its notice comes while the pupil still looks at the printout.
  ~CommandPrinter() override {
    if (job_) {
      job_->end();
      job_->wait_done(kReportWait);
    } else {
      host_.printed(PrintJob{PrintJob::To::Command, {}, command_, false, {}});
    }
  }

  bool write(std::string_view bytes) override {
    return job_ && job_->append(raw_ ? std::string(bytes) : printer_text(bytes));
  }
  // Ended by a pause: the next write begins another job. A failed one stays
  // until its printout ends, so the rest of it fails as well.
  bool over() override { return job_ && job_->ended() && !job_->failed(); }

 private:
  std::shared_ptr<CommandJob> job_;
  std::string command_;
  bool raw_;
  Host& host_;
};

// A printout as a readable UTF-8 text file, made by the first write.
// The host learns of the job once it is complete.
class JobFilePrinter final : public PrinterJob {
 public:
  JobFilePrinter(fs::path dir, std::string program, Host& host)
      : dir_(std::move(dir)), program_(std::move(program)), host_(host) {}
  ~JobFilePrinter() override {
    if (!fd_) {
      // No file could be made: the job failed where it should have gone.
      if (failed_) host_.printed(PrintJob{PrintJob::To::JobFile, dir_, {}, false, {}});
      return;
    }
    if (!line_start_) dos::write_all(fd_.get(), "\n");
    fd_.reset();  // the file complete before the host hears of it
    host_.printed(PrintJob{PrintJob::To::JobFile, path_, {}, !failed_, {}});
  }

  bool write(std::string_view bytes) override {
    if (bytes.empty()) return true;
    if (!fd_ && !create()) {
      failed_ = true;
      return false;
    }
    std::string text;
    for (char c : bytes) feed(static_cast<unsigned char>(c), text);
    const bool ok = dos::write_all(fd_.get(), text);
    failed_ = failed_ || !ok;
    return ok;
  }

 private:
  enum class After { Text, Cr, FormFeed };

  bool create() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string stamp = job_stamp();
    for (int n = 1; n < 1000; ++n) {
      std::string name = program_;
      name += '-';
      name += stamp;
      if (n > 1) name += "-" + std::to_string(n);
      name += ".txt";
      path_ = dir_ / name;
      fd_.reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (fd_) return true;
      if (errno != EEXIST) return false;
    }
    return false;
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
  dos::UniqueFd fd_;
  bool line_start_ = true, failed_ = false;
  After after_ = After::Text;
};

void delete_job(PrinterJob* job) { delete job; }

// lp's and lpr's own title option, filled in from the job's environment,
// unless the command gives one. The title is never put into the command
// text: the shell expands the variable, and a name can hold anything.
std::string with_title_option(const std::string& command) {
  const std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return command;
  const std::size_t end = std::min(command.find_first_of(" \t;|&<>()", start), command.size());
  std::string_view word = std::string_view(command).substr(start, end - start);
  if (const std::size_t slash = word.rfind('/'); slash != std::string_view::npos)
    word.remove_prefix(slash + 1);
  std::vector<std::string_view> own;  // the options that name a job already
  if (word == "lp")
    own = {"-t"};
  else if (word == "lpr")
    own = {"-T", "-J", "-C"};
  else
    return command;
  std::string_view rest = std::string_view(command).substr(end);
  while (!rest.empty()) {
    const std::size_t at = rest.find_first_not_of(" \t");
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at);
    const std::string_view token = rest.substr(0, rest.find_first_of(" \t"));
    for (std::string_view o : own)
      if (token.starts_with(o)) return command;
    rest.remove_prefix(token.size());
  }
  return command.substr(0, end) + " " + std::string(own.front()) + " \"$PARTA_JOB_TITLE\"" +
         command.substr(end);
}

fs::path job_dir(Machine& m) {
  const Settings& s = m.session.settings();
  return s.printer_dir.empty() ? dos_current_host_dir(m.dos) : s.printer_dir;
}

PrinterJob* start_command(Machine& m, std::string command, bool raw) {
  const Settings& s = m.session.settings();
  CommandJobOptions options;
  options.command = command;
  options.run = with_title_option(command);
  options.title = s.pupil.empty() ? m.program.title : s.pupil + " — " + m.program.title;
  options.pupil = s.pupil;
  options.keep_dir = job_dir(m);
  options.keep_name = std::string(m.program.name) + "-" + job_stamp() + (raw ? ".prn" : ".txt");
  options.timeout = std::chrono::seconds(s.print_timeout);
  options.pause = std::chrono::milliseconds(s.print_pause_ms);
  std::shared_ptr<CommandJob> job = m.session.print_spool().start(std::move(options));
  return new CommandPrinter(std::move(job), std::move(command), raw, m.session.host());
}

PrinterJob* start_job(Machine& m) {
  const Settings& s = m.session.settings();
  if (s.printer.empty()) return new JobFilePrinter(job_dir(m), m.program.name, m.session.host());
  if (s.printer == "offline") return new OfflinePrinter;
  if (s.printer.front() == '|') {
    constexpr std::string_view kRaw = "raw:";
    const std::string command = s.printer.substr(1);
    if (command.starts_with(kRaw)) return start_command(m, command.substr(kRaw.size()), true);
    return start_command(m, command, false);
  }
  return new FilePrinter(s.printer, m.session.host());
}

void end_job(PrinterState& printer) { printer.job.reset(); }

// Bytes into the printout, a new one begun where needed.
bool print(Machine& m, std::string_view bytes) {
  PrinterState& printer = m.printer;
  if (printer.job && printer.job->over()) end_job(printer);
  if (!printer.job) printer.job = {start_job(m), &delete_job};
  return printer.job->write(bytes);
}

}  // namespace

void finish_printer(PrinterState& printer) {
  end_job(printer);
  printer.open = false;
}

void deliver_print_reports(Session& session) {
  if (!session.has_print_spool()) return;
  for (const PrintJob& job : session.print_spool().take_reports()) session.host().printed(job);
}

}  // namespace parta

namespace parta::lpt {

int Open() {
  current_machine().printer.open = true;
  return 0;
}

// A form feed ends the printout; the line end right after it goes with it.
int Write(Cp866View text) {
  Machine& m = current_machine();
  PrinterState& printer = m.printer;
  deliver_print_reports(m.session);
  if (!printer.open) return kPrinterNotReady;
  const auto now = std::chrono::steady_clock::now();
  if (now - printer.last_write >= std::chrono::milliseconds(m.session.settings().print_pause_ms))
    end_job(printer);
  printer.last_write = now;
  std::string_view rest = text.bytes();
  while (!rest.empty()) {
    std::size_t cut = rest.find('\f');
    if (cut == std::string_view::npos) return print(m, rest) ? 0 : kPrinterNotReady;
    ++cut;
    if (cut < rest.size() && rest[cut] == '\r') ++cut;
    if (cut < rest.size() && rest[cut] == '\n') ++cut;
    if (!print(m, rest.substr(0, cut))) return kPrinterNotReady;
    end_job(printer);
    rest.remove_prefix(cut);
  }
  return 0;
}

int WriteLn(Cp866View text) { return Write(text + "\r\n"); }

void EndJob() {
  Machine& m = current_machine();
  end_job(m.printer);
  deliver_print_reports(m.session);
}

void Close() {
  Machine& m = current_machine();
  finish_printer(m.printer);
  deliver_print_reports(m.session);
}

}  // namespace parta::lpt
