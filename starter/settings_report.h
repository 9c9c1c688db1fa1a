// `parta --settings`: the settings in force, each with where it came from,
// as "ORIGIN<TAB>KEY=VALUE" lines (ORIGIN: file:PATH:LINE, env:VARIABLE or
// default), a check of the class list, and the folders a pupil or the
// teacher cannot use (on err: each with why and the command that mends it).
#pragma once

#include <cstdio>

#include "parta/settings_files.h"

namespace parta::starter {

// Prints to out, problems to err; 0 when all is well, 2 when the class list
// is bad or a folder cannot be used.
int report_settings(const LoadedSettings& loaded, std::FILE* out, std::FILE* err);

}  // namespace parta::starter
