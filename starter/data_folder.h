// Checks of the data folder before the launcher writes into it.
#pragma once

#include <filesystem>
#include <string>

namespace parta::starter {

// Why the data folder cannot be used, for the user; empty when it can be
// (it need not exist yet). An empty path means no folder was found.
std::string data_folder_problem(const std::filesystem::path& dir);

}  // namespace parta::starter
