/*
 * Starts a private Xvfb process and stops it when the object is destroyed. start forks the server,
 * then waits on a pipe for the display number the server picked, and turns it into a name such as
 * ":42". On failure it returns null with the reason in why, after closing the pipe and ending any
 * child.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace parta::window::testing {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);

// Waiting after the signal reaps the child, so no zombie stays behind and the server is gone on
// return.
void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

}  // namespace

bool XvfbServer::installed() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
  return false;
}

std::unique_ptr<XvfbServer> XvfbServer::start(int width, int height, std::string* why) {
  int ready[2];
  if (::pipe(ready) != 0) {
    *why = "cannot make a pipe";
    return nullptr;
  }
  // Width, height and colour depth, such as "1024x768x24".
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The pipe's write end keeps its number across exec, so it can be passed as text.
  const std::string fd = std::to_string(ready[1]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The server writes the display it chose into the pipe once it listens,
    // so no free number has to be guessed.
    ::close(ready[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO), ::dup2(null, STDOUT_FILENO);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  if (pid < 0) {
    ::close(ready[0]);
    *why = "cannot start Xvfb";
    return nullptr;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  // The number may arrive in pieces; only the newline shows that it is complete.
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The time left is worked out anew each round, so several short reads still share one
    // ten-second limit.
    pollfd p{ready[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[16];
    const ssize_t n = ::read(ready[0], buf, sizeof buf);
    // Zero means no write end is open any more. The parent closed its own, so a child that exits
    // early, say with 127 when Xvfb cannot be run, ends the wait at once.
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  ::close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    stop(pid);
    *why = "Xvfb did not start";
    return nullptr;
  }
  number.erase(number.find('\n'));
  return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}

XvfbServer::~XvfbServer() { stop(pid_); }

}  // namespace parta::window::testing
