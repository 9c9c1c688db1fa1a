// Why a folder or file cannot be used, in words for a pupil or a teacher:
// the system's error codes in Russian, and the lines of a notice that shows
// a whole path (wrapped to the notice's width, never cut).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace parta::starter {

// The reason of an errno value in Russian (UTF-8); the system's own text in
// parentheses for a code the table does not hold.
std::string russian_reason(int error);

// UTF-8 text split into lines of at most width characters; a path breaks
// after a '/' where it can.
std::vector<std::string> wrap_text(const std::string& utf8, std::size_t width);

// A notice's lines: the heading, the whole path, "Причина: ...", and the
// closing lines, each wrapped to the notice's width (UTF-8).
std::vector<std::string> folder_notice(const std::string& heading,
                                       const std::filesystem::path& path, int error,
                                       const std::vector<std::string>& closing);

}  // namespace parta::starter
