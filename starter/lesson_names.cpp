/*
 * Matches a file name against the fixed lesson list: the name is lowered, split at its last dot,
 * and accepted only with a runnable extension.
 */
#include "lesson_names.h"

#include <string>

namespace parta::starter {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool runnable_extension(std::string_view ext) {
  return ext.empty() || ext == "exe" || ext == "com";
}

}  // namespace

std::optional<std::string_view> lesson_for_file(std::string_view file_name) {
  const std::string name = lower_ascii(file_name);
  const std::size_t dot = name.rfind('.');
  // Without a dot, npos makes substr take the whole name; "HANOI.EXE" gives "hanoi" and "exe".
  const std::string_view base = std::string_view(name).substr(0, dot);
  const std::string_view ext =
      dot == std::string::npos ? std::string_view{} : std::string_view(name).substr(dot + 1);
  if (base.empty() || !runnable_extension(ext)) return std::nullopt;
  // The view returned is of kLessonNames, since name dies with this call.
  for (std::string_view lesson : kLessonNames)
    if (base == lesson) return lesson;
  return std::nullopt;
}

}  // namespace parta::starter
