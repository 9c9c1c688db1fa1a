// A pupil's own files, lesson by lesson: every file in the lesson folders of
// the pupil's drive C that is not a shipped file as shipped, and the
// printer jobs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bundled_files.h"

namespace parta::starter {

struct LessonFiles {
  std::string lesson;              // "geometry", ..., or "printer"
  std::filesystem::path dir;       // on the host
  std::vector<std::string> files;  // names in dir, sorted
};

// The lesson folders of drive C, as the pupil's catalogue names them (the
// bundled one when the pupil's cannot be read): lesson name and folder below C.
struct LessonFolder {
  std::string lesson;
  std::filesystem::path folder;  // "GEOMETRY"
};
std::vector<LessonFolder> lesson_folders(std::span<const std::uint8_t> catalogue);

// Every lesson folder of the pupil (pupil_dir/C/...) and the printer folder,
// empty ones included.
std::vector<LessonFiles> pupil_own_files(const std::filesystem::path& pupil_dir,
                                         std::span<const std::uint8_t> catalogue,
                                         std::span<const BundledFile> shipped);

// The card-file program whose files these are (CUSPR.* phones, CUSGE.*
// countries), by the DOS name in any letter case.
std::optional<std::string> card_program_of(const std::string& file_name);
// The three files of a card-file program in a folder, in the card's order.
std::vector<std::string> card_file_set(const std::string& program);

// The name of a file in dir that equals name in letter case (DOS names do
// not tell case apart), if there is one.
std::optional<std::string> same_name_in(const std::filesystem::path& dir, const std::string& name);

}  // namespace parta::starter
