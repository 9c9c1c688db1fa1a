// `parta --settings`: the folders a pupil or the teacher cannot use, each
// with why and the command that mends it. A folder not there yet is no
// problem (the launcher makes it), except a named data folder whose parent
// is missing (a share not mounted).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "class_list.h"

namespace parta::starter {

struct FolderProblem {
  std::filesystem::path path;
  std::string why;   // the system's reason, or what is wrong
  std::string mend;  // a shell command, or what to do
};

// The data folder (given: named by the settings) and, with a class list,
// pupils/ and every pupil's folder in it.
std::vector<FolderProblem> unusable_folders(const std::filesystem::path& data_dir, bool given,
                                            const std::vector<Pupil>* pupils);

}  // namespace parta::starter
