// Which lesson a start request names. The menu leaves a DOS file name; the
// launcher runs only the suite's own lessons, never a host command.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace parta::starter {

constexpr std::array<std::string_view, 10> kLessonNames = {
    "geometry", "plotter", "phones",  "countries",  "hanoi",
    "genetics", "logic",   "painter", "projectile", "matches",
};

// The lesson whose program name is the file name without its extension
// (none, EXE or COM), in any letter case. Anything else, including names
// with a drive or a directory, names no lesson.
std::optional<std::string_view> lesson_for_file(std::string_view file_name);

}  // namespace parta::starter
