// Reading files the suite may be writing: under a shared lock (an
// open-file-description read lock and a shared flock, the two kinds the
// card-file engine may take), so that a set of card files is read between
// two of the program's changes and never half-way through one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "safe_files.h"

namespace parta::starter {

// The bytes of every file of dir, read while all of them are locked for
// reading; nothing when one cannot be opened (also: is a link, or no
// regular file) or stays locked by a writer for about a second.
std::optional<std::vector<std::vector<std::uint8_t>>> read_under_shared_locks(
    const SafeDir& dir, const std::vector<std::string>& names);

}  // namespace parta::starter
