// `parta class rename OLD NEW`: a pupil's folder follows a corrected name.
// The folder of OLD (the class's, or one of the earlier rule) is moved to
// the folder of NEW and its pupil.txt names NEW, so the pupil's work stays
// theirs when the class list is corrected. Refused: OLD has no folder, the
// folder names another pupil, NEW has a folder already, the pupil is at
// work (the folder's lock is held). Names that are one when compared
// normalised ("Ёлкин", "Елкин") share a folder: only pupil.txt changes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "class_list.h"

namespace parta::starter {

// 0 when moved, 2 when refused (err says why).
int rename_pupil(const std::vector<Pupil>& pupils, const std::filesystem::path& data_dir,
                 const std::string& old_name, const std::string& new_name, std::FILE* out,
                 std::FILE* err);

}  // namespace parta::starter
