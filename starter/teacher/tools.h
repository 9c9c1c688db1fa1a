// The teacher tools, each over the pupils of the class list.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bundled_files.h"
#include "class_list.h"
#include "safe_files.h"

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

// Every pupil: name, last start, the number of own works per lesson and of
// hand-outs left as handed out; then every folder a pupil or the teacher
// cannot use, with the command that mends it.
int list_class(const ClassContext& c);
// Every pupil's own files into dest/NAME/LESSON/ (NAME: the pupil's name as
// a file name), never over a file there: an equal file counts as there
// already, another takes a numbered name; a card file also as CSV.
int collect_class(const ClassContext& c, const std::filesystem::path& dest);
// file (a card file: its set of three), once it fits the lesson, into every
// pupil's lesson folder: a pupil who has not started gets their drive laid
// out with it, a shipped sample or an earlier hand-out the pupil never
// changed is replaced, a file of the pupil's own of that name is kept.
int hand_out(const ClassContext& c, const std::filesystem::path& file, const std::string& lesson);
// dest/index.html with every pupil's work, pictures as PNG files beside it.
int make_gallery(const ClassContext& c, const std::filesystem::path& dest);
// Makes data a class share for group (empty: the folder's own group).
int init_share(const std::filesystem::path& data, const std::string& group, std::FILE* out,
               std::FILE* err);

// What the tools share.
// DATA/pupils; nothing, said on c.err, when it or the data folder is missing.
std::optional<SafeDir> open_pupils(const ClassContext& c, const char* tool);
// DEST of collect and gallery: made when missing, else it must hold no
// symbolic link; never inside the data folder. Nothing, said, when refused.
std::optional<SafeDir> open_destination(const ClassContext& c, const std::filesystem::path& dest,
                                        const char* tool);
// "parta: TOOL: пропущена символическая ссылка: PATH" for each.
void say_links(const ClassContext& c, const char* tool,
               const std::vector<std::filesystem::path>& links);

}  // namespace parta::starter
