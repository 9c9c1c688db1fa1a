#include "data_folder.h"

#include <cstdlib>

namespace parta::starter {

namespace fs = std::filesystem;

std::string data_folder_problem(const fs::path& dir) {
  if (dir.empty())
    return "no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder; set HOME, "
           "or name the folder with data in parta.conf or PARTA_DATA";
  // The nearest part of the path that is there must be a folder; a file
  // there would only give a raw error when the folders are made.
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
      if (fs::is_directory(st)) return {};
      std::string why = "the data folder " + dir.string() + " cannot be made: " + p.string() +
                        " is a file, not a folder";
      if (const char* xdg = std::getenv("XDG_DATA_HOME");
          xdg && *xdg && dir.string().starts_with(xdg))
        why += std::string(" (XDG_DATA_HOME=") + xdg + ")";
      return why;
    }
    if (p == p.parent_path()) break;
  }
  return {};
}

}  // namespace parta::starter
