// The suite launcher: runs the menu, then the lesson its start request
// names in the directory the menu made current, then the menu again, all in
// one session, until the pupil leaves the menu with Esc.
#pragma once

#include <span>
#include <string>

#include "lesson_table.h"
#include "parta/session.h"

namespace parta::starter {

struct Suite {
  const ProgramInfo& menu;
  std::span<const LessonProgram> lessons;
  std::string pupil = {};  // UTF-8; put before each program's title in the window
};

// The launcher's exit code: 0 when the menu ended with Esc; the platform's
// own code (script exhausted, window closed) when a run ended with it; the
// menu's code when it ended in any other way.
int run_suite(Session& session, const Suite& suite);

}  // namespace parta::starter
