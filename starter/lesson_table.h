// The lessons built into the launcher: generated at configure time from the
// lesson libraries that exist (lesson_table.cpp.in).
#pragma once

#include <span>
#include <string_view>

#include "parta/session.h"

namespace parta::starter {

struct LessonProgram {
  std::string_view name;  // as in kLessonNames
  const ProgramInfo& (*program)();
};

std::span<const LessonProgram> built_lessons();

}  // namespace parta::starter
