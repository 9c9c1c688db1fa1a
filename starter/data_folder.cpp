#include "data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace parta::starter {

namespace fs = std::filesystem;

std::vector<std::string> missing_share_notice(const fs::path& dir) {
  return {"папка данных не найдена: " + dir.string() + " — подключён ли общий диск?"};
}

std::string data_folder_problem(const fs::path& dir, bool given) {
  if (dir.empty())
    return "no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder; set HOME, "
           "or name the folder with data in parta.conf or PARTA_DATA";
  if (given) {
    std::error_code ec;
    if (!fs::is_directory(dir.parent_path(), ec)) return missing_share_notice(dir).front();
  }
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

void make_folders_below(const fs::path& base, const fs::path& rel) {
  std::error_code ec;
  if (!fs::is_directory(base, ec))
    throw fs::filesystem_error(
        "the folder is not there", base,
        ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
  fs::path at = base;
  for (const fs::path& part : rel) {
    at /= part;
    fs::create_directory(at);  // throws when it cannot, or when a file is there
  }
}

}  // namespace parta::starter
