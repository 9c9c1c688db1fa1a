// What a program of the suite is: the entry a launcher, a binary's main() and
// the tests run. A program's own header includes this one, not session.h.
#pragma once

#include <functional>

namespace parta {

using ProgramMain = std::function<void()>;

struct ProgramInfo {
  const char* name;   // "menu", "painter", ...
  const char* title;  // for the window title (UTF-8)
  ProgramMain main;
  bool writes_handoff = false;  // the menu: write PARTA_HANDOFF on exit code 1
};

// main() of every program binary: settings from the environment, one run,
// the exit code to return from main.
int run_standalone(const ProgramInfo& program);

}  // namespace parta
