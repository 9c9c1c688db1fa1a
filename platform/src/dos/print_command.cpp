#include "dos/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

extern char** environ;

namespace parta {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kStartWait{100};  // a command gone by then is no printer
constexpr milliseconds kTermWait{1000};  // SIGTERM, then SIGKILL
constexpr milliseconds kTick{50};
constexpr std::size_t kChunk = 1 << 16;

// An unnamed file for the job's bytes, gone with its last descriptor.
dos::UniqueFd open_spool_file() {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  if (ec) dir = "/tmp";
#ifdef O_TMPFILE
  if (dos::UniqueFd fd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)); fd) return fd;
#endif
  std::string name = (dir / "parta-print-XXXXXX").string();
  dos::UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd) ::unlink(name.c_str());
  return fd;
}

// The environment with the job's title and the pupil's name.
std::vector<std::string> job_environment(const CommandJobOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("PARTA_JOB_TITLE=") || v.starts_with("PARTA_PUPIL=")) continue;
    env.emplace_back(v);
  }
  env.push_back("PARTA_JOB_TITLE=" + options.title);
  if (!options.pupil.empty()) env.push_back("PARTA_PUPIL=" + options.pupil);
  return env;
}

// Whether the process has ended within `wait`; it is left unreaped, so its
// process group id stays its own until the reaping.
bool ended_unreaped(pid_t pid, milliseconds wait) {
  const Clock::time_point until = Clock::now() + wait;
  for (;;) {
    siginfo_t info{};
    const int r = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r < 0 && errno != EINTR) return true;
    if (r == 0 && info.si_pid == pid) return true;
    if (Clock::now() >= until) return false;
    ::usleep(10'000);
  }
}

}  // namespace

std::shared_ptr<CommandJob> PrintSpool::start(CommandJobOptions options) {
  dos::UniqueFd spool_fd = open_spool_file();
  if (!spool_fd) return nullptr;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  dos::UniqueFd read_end(ends[0]);
  dos::UniqueFd write_end(ends[1]);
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
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<std::string> env = job_environment(options);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string shell = "/bin/sh", dash_c = "-c", run = options.run;
  char* argv[] = {shell.data(), dash_c.data(), run.data(), nullptr};
  pid_t child = -1;
  const int rc = ::posix_spawn(&child, shell.c_str(), &actions, &attr, argv, envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  read_end.reset();  // the command's end only: a command that stops reading breaks the pipe
  if (rc != 0) return nullptr;
  // A printer command reads its input until the end; one that is gone at
  // once (false, a missing program) is no printer.
  if (ended_unreaped(child, kStartWait)) {
    write_end.reset();
    ::kill(-child, SIGKILL);  // whatever it left in its group
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
  }
  ::fcntl(write_end.get(), F_SETFL, ::fcntl(write_end.get(), F_GETFL) | O_NONBLOCK);
  auto job = std::make_shared<CommandJob>(std::move(options), *this, child, std::move(write_end),
                                          std::move(spool_fd));
  const std::lock_guard lock(mutex_);
  std::erase_if(jobs_, [](const std::shared_ptr<CommandJob>& j) { return j->done(); });
  jobs_.push_back(job);
  return job;
}

std::vector<PrintJob> PrintSpool::take_reports() {
  const std::lock_guard lock(mutex_);
  return std::exchange(reports_, {});
}

void PrintSpool::report(PrintJob job) {
  const std::lock_guard lock(mutex_);
  reports_.push_back(std::move(job));
}

void PrintSpool::finish(milliseconds grace) {
  std::vector<std::shared_ptr<CommandJob>> jobs;
  {
    const std::lock_guard lock(mutex_);
    jobs = std::exchange(jobs_, {});
  }
  const Clock::time_point deadline = Clock::now() + grace;
  for (const auto& job : jobs) job->finish_by(deadline);
  // Each job's thread is joined by its destructor, here at the latest.
}

CommandJob::CommandJob(CommandJobOptions options, PrintSpool& spool, int child,
                       dos::UniqueFd pipe_fd, dos::UniqueFd spool_fd)
    : options_(std::move(options)),
      spool_(spool),
      child_(child),
      pipe_fd_(std::move(pipe_fd)),
      spool_fd_(std::move(spool_fd)),
      thread_([this] { run(); }) {}

CommandJob::~CommandJob() { finish_by(Clock::now()); }

bool CommandJob::append(std::string_view bytes) {
  const std::lock_guard lock(mutex_);
  if (failed_ || ended_) return false;
  if (::lseek(spool_fd_.get(), static_cast<off_t>(spooled_), SEEK_SET) < 0 ||
      !dos::write_all(spool_fd_.get(), bytes)) {
    failed_ = true;  // no room for the spool: the printer is not ready
    return false;
  }
  spooled_ += bytes.size();
  last_append_ = Clock::now();
  wake_.notify_all();
  return true;
}

void CommandJob::end() {
  const std::lock_guard lock(mutex_);
  ended_ = true;
  wake_.notify_all();
}

bool CommandJob::ended() {
  const std::lock_guard lock(mutex_);
  return ended_;
}

bool CommandJob::failed() {
  const std::lock_guard lock(mutex_);
  return failed_;
}

bool CommandJob::wait_done(milliseconds wait) const {
  const Clock::time_point until = Clock::now() + wait;
  while (!done() && Clock::now() < until) ::usleep(5'000);
  return done();
}

void CommandJob::finish_by(Clock::time_point deadline) {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    if (!deadline_ || deadline < *deadline_) deadline_ = deadline;
    wake_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

bool CommandJob::exited_by(Clock::time_point until) {
  for (;;) {
    if (ended_unreaped(child_, milliseconds(0))) return true;
    Clock::time_point limit = until;
    {
      const std::lock_guard lock(mutex_);
      if (deadline_) limit = std::min(limit, *deadline_);
    }
    if (Clock::now() >= limit) return false;
    ::usleep(10'000);
  }
}

// The command and whatever it started in its group: asked to end, then made
// to. The group is signalled before the leader is reaped, while its id cannot
// have gone to another process.
void CommandJob::end_group(bool exited) {
  if (!exited) {
    ::kill(-child_, SIGTERM);
    ended_unreaped(child_, kTermWait);
  }
  ::kill(-child_, SIGKILL);
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
}

// The whole job, as the command was to get it, in a file of its own.
fs::path CommandJob::keep() const {
  std::error_code ec;
  fs::create_directories(options_.keep_dir, ec);
  const std::size_t dot = options_.keep_name.rfind('.');
  const std::string stem = options_.keep_name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : options_.keep_name.substr(dot);
  for (int n = 1; n < 1000; ++n) {
    const fs::path path =
        options_.keep_dir / (n == 1 ? options_.keep_name : stem + "-" + std::to_string(n) + ext);
    dos::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file && errno == EEXIST) continue;
    if (!file) return {};
    const int fd = file.get();
    bool ok = true;
    char buffer[kChunk];
    for (off_t at = 0;;) {
      const ssize_t r = ::pread(spool_fd_.get(), buffer, sizeof buffer, at);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        ok = r == 0;
        break;
      }
      if (!dos::write_all(fd, std::string_view(buffer, static_cast<std::size_t>(r)))) {
        ok = false;
        break;
      }
      at += r;
    }
    if (file.close() != 0) ok = false;
    if (ok) return path;
    ::unlink(path.c_str());
    return {};
  }
  return {};
}

void CommandJob::run() {
  // A command that stops reading must not end the program with SIGPIPE: the
  // signal stays blocked for this thread, and one pending goes with it.
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, nullptr);

  enum class End { Done, Broken, Stalled, Forced } how = End::Done;
  std::size_t sent = 0;
  Clock::time_point progress = Clock::now();
  std::vector<char> chunk(kChunk);
  for (;;) {
    std::size_t waiting = 0;
    bool input_ended = false;
    {
      std::unique_lock lock(mutex_);
      if (sent == spooled_ && !ended_) {
        wake_.wait_for(lock, kTick);
        // A pause in the printing ends the job.
        if (sent == spooled_ && !ended_ && Clock::now() - last_append_ >= options_.pause)
          ended_ = true;
      }
      waiting = spooled_ - sent;
      input_ended = ended_;
      if (deadline_ && Clock::now() >= *deadline_) {
        how = End::Forced;
        break;
      }
    }
    if (waiting == 0) {
      if (input_ended) break;
      progress = Clock::now();  // nothing asked of the command meanwhile
      continue;
    }
    const ssize_t got =
        ::pread(spool_fd_.get(), chunk.data(), std::min(waiting, kChunk), static_cast<off_t>(sent));
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      how = End::Broken;
      break;
    }
    const ssize_t put = ::write(pipe_fd_.get(), chunk.data(), static_cast<std::size_t>(got));
    if (put > 0) {
      sent += static_cast<std::size_t>(put);
      progress = Clock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EAGAIN) {
      if (Clock::now() - progress >= options_.timeout) {
        how = End::Stalled;
        break;
      }
      pollfd p{pipe_fd_.get(), POLLOUT, 0};
      ::poll(&p, 1, static_cast<int>(kTick.count()));
      continue;
    }
    how = End::Broken;  // the command stopped reading
    break;
  }
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    if (how != End::Done) failed_ = true;
  }
  pipe_fd_.reset();  // the end of the command's input

  bool exited = false;
  if (how == End::Done) {
    exited = exited_by(Clock::now() + options_.timeout);
    if (!exited) {
      const std::lock_guard lock(mutex_);
      how = deadline_ && Clock::now() >= *deadline_ ? End::Forced : End::Stalled;
    }
  } else {
    exited = ended_unreaped(child_, milliseconds(0));
  }
  end_group(exited);
  const bool ok = how == End::Done && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  PrintJob job{PrintJob::To::Command, {}, options_.command, ok, {}};
  if (!ok) {
    job.kept = keep();
    const char* why = how == End::Stalled  ? "took too long"
                      : how == End::Forced ? "was still at work when the suite ended"
                                           : "failed";
    std::fprintf(stderr, "parta: the printer command %s; its job %s\n", why,
                 job.kept.empty() ? "is lost" : ("is kept in " + job.kept.string()).c_str());
  }
  {
    const std::lock_guard lock(mutex_);
    failed_ = failed_ || !ok;
  }
  spool_.report(std::move(job));
  done_ = true;
}

}  // namespace parta
