// Checks of the data folder before the launcher writes into it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace parta::starter {

// Why the data folder cannot be used, for the user; empty when it can be
// (it need not exist yet). An empty path means no folder was found. A data
// folder the settings name (given: a share, as a rule) is made when missing
// only where its parent is there: the launcher never makes the parents, so a
// share not mounted is said, not replaced by folders on the local disk.
std::string data_folder_problem(const std::filesystem::path& dir, bool given = false);

// The notice for a data folder whose parent is not there (Russian, UTF-8).
std::vector<std::string> missing_share_notice(const std::filesystem::path& dir);

// Makes the folders of rel below base, one by one; base must be there (so
// a share gone while the suite runs makes nothing on the local disk).
// Throws std::filesystem::filesystem_error naming the folder.
void make_folders_below(const std::filesystem::path& base, const std::filesystem::path& rel);

}  // namespace parta::starter
