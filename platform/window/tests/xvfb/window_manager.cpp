/*
 * Runs openbox as a child process on a given X display and offers the shell calls that go with it.
 * The installed check walks PATH by itself, start forks and hands the child's pid to the returned
 * object, and the destructor ends that process. xdotool runs independently of any such object and
 * takes its display from the caller's environment.
 */
#include "window_manager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace parta::window::testing {
namespace {

// Empty PATH entries are skipped, and an unset PATH falls back to /usr/bin:/bin.
bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

bool WindowManager::installed() { return on_path("openbox") && on_path("xdotool"); }

std::unique_ptr<WindowManager> WindowManager::start(const std::string& display,
                                                    const std::string& home) {
  const pid_t pid = ::fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO), ::dup2(null, STDOUT_FILENO);
    ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return std::unique_ptr<WindowManager>(new WindowManager(pid));
}

// Waiting after the signal reaps the child, so no zombie stays behind.
WindowManager::~WindowManager() {
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

// Gives -1 when the shell was ended by a signal or could not be started.
int xdotool(const std::string& arguments) {
  const int status = std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace parta::window::testing
