// Reading files the suite may be writing: under a shared lock (an
// open-file-description read lock and a shared flock, the two kinds the
// card-file engine may take), so that a set of card files is read between
// two of the program's changes and never half-way through one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace parta::starter {

// The bytes of every file, read while all of them are locked for reading;
// nothing when one cannot be opened or stays locked by a writer for about a
// second.
std::optional<std::vector<std::vector<std::uint8_t>>> read_under_shared_locks(
    const std::vector<std::filesystem::path>& files);

// Writes a new file; never replaces one (false when it is there or the
// write fails, and then nothing of it stays).
bool write_new_file_only(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace parta::starter
