// Printer jobs piped to a command. The program's bytes go into a spool file
// (an unnamed temporary file, so memory stays one chunk a job) and a thread
// of the job's own feeds them to the command's standard input through a pipe
// that never blocks: a command that reads slowly or not at all never holds
// up the program. A command that takes nothing of its job for the timeout,
// or has not finished that long after its input ended, is ended with its
// process group, and the job is kept as a file for the pupil. The jobs of a
// session outlive the run that printed them and end with the session.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dos/unique_fd.h"
#include "parta/host.h"

namespace parta {

struct CommandJobOptions {
  std::string command;             // as the setting gives it, without '|' and "raw:"
  std::string run;                 // what /bin/sh runs (a title option added for lp)
  std::string title;               // PARTA_JOB_TITLE
  std::string pupil;               // PARTA_PUPIL; empty: not set
  std::filesystem::path keep_dir;  // where a job that did not print is kept
  std::string keep_name;           // "<program>-YYYYMMDD-HHMMSS.txt"
  std::chrono::milliseconds timeout{30'000};
  std::chrono::milliseconds pause{5'000};  // no bytes for this long end the job
};

class PrintSpool;

class CommandJob {
 public:
  CommandJob(CommandJobOptions options, PrintSpool& spool, int child, dos::UniqueFd pipe_fd,
             dos::UniqueFd spool_fd);
  ~CommandJob();
  CommandJob(const CommandJob&) = delete;
  CommandJob& operator=(const CommandJob&) = delete;

  // Queues bytes for the command; false when the command has failed or
  // stopped reading (the printer is not ready).
  bool append(std::string_view bytes);
  // No more bytes: the command gets the end of its input.
  void end();
  // No more bytes are taken: ended by end(), a pause or a failure.
  bool ended();
  bool failed();
  bool done() const { return done_.load(); }
  // Waits up to `wait` for the command to finish its job; true when it has.
  bool wait_done(std::chrono::milliseconds wait) const;

 private:
  friend class PrintSpool;
  void run();
  void finish_by(std::chrono::steady_clock::time_point deadline);
  // Waits until the command has ended, or until `until` (or the session's
  // deadline); the command is left unreaped.
  bool exited_by(std::chrono::steady_clock::time_point until);
  void end_group(bool exited);
  std::filesystem::path keep() const;

  const CommandJobOptions options_;
  PrintSpool& spool_;
  const int child_;
  dos::UniqueFd pipe_fd_;
  const dos::UniqueFd spool_fd_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::size_t spooled_ = 0;
  bool ended_ = false, failed_ = false;
  std::chrono::steady_clock::time_point last_append_ = std::chrono::steady_clock::now();
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  int status_ = 0;
  std::atomic<bool> done_ = false;  // set by the thread at its end
  std::thread thread_;
};

class PrintSpool {
 public:
  PrintSpool() = default;
  ~PrintSpool() { finish(std::chrono::milliseconds(0)); }
  PrintSpool(const PrintSpool&) = delete;
  PrintSpool& operator=(const PrintSpool&) = delete;

  // Starts the command; nullptr when it cannot start or ends at once.
  std::shared_ptr<CommandJob> start(CommandJobOptions options);
  // The jobs done since the last call.
  std::vector<PrintJob> take_reports();
  // Gives the jobs `grace` to finish, then ends their commands; returns when
  // every job is done.
  void finish(std::chrono::milliseconds grace);

 private:
  friend class CommandJob;
  void report(PrintJob job);

  std::mutex mutex_;
  std::vector<PrintJob> reports_;
  std::vector<std::shared_ptr<CommandJob>> jobs_;
};

}  // namespace parta
