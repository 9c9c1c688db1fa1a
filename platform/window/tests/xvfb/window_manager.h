// A window manager (openbox, its Debian configuration) on a test's private
// X server, as a pupil's desktop session has one; stopped when the object
// goes.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace parta::window::testing {

class WindowManager {
 public:
  // Whether openbox and xdotool (which the tests press keys with) are there.
  static bool installed();
  // Starts openbox on the display with its caches in home; nullptr when it
  // does not start.
  static std::unique_ptr<WindowManager> start(const std::string& display, const std::string& home);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  explicit WindowManager(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Runs xdotool with these arguments on the current DISPLAY; its exit code.
int xdotool(const std::string& arguments);

}  // namespace parta::window::testing
