// The teacher tools, each over the pupils of the class list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bundled_files.h"
#include "class_list.h"

namespace parta::starter {

struct ClassContext {
  std::vector<Pupil> pupils;
  std::filesystem::path data_dir;  // holds pupils/
  std::span<const std::uint8_t> catalogue;
  std::span<const BundledFile> shipped;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Exit codes of the tools.
constexpr int kToolDone = 0;
constexpr int kToolPartly = 1;  // some pupils or files were left out
constexpr int kToolCannotRun = 2;

// Every pupil: name, last start, and the number of own files per lesson.
int list_class(const ClassContext& c);
// Every pupil's own files into dest/FOLDER/LESSON/, never over a file there:
// an equal file counts as there already, another takes a numbered name.
int collect_class(const ClassContext& c, const std::filesystem::path& dest);
// file (a card file: its set of three) into every pupil's lesson folder,
// except where the pupil has a file of that name.
int hand_out(const ClassContext& c, const std::filesystem::path& file, const std::string& lesson);
// dest/index.html with every pupil's work, pictures as PNG files beside it.
int make_gallery(const ClassContext& c, const std::filesystem::path& dest);

}  // namespace parta::starter
