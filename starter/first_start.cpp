#include "first_start.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_format.h"
#include "parta/cp866.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;
namespace cat = menu::catalogue;

std::string field_text(std::span<const std::uint8_t> catalogue, std::size_t record,
                       const cat::Field& f) {
  std::string text;
  for (std::size_t i = 0; i < f.limit; ++i) {
    const std::uint8_t c = catalogue[record + f.offset + i];
    if (c == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}

// "C:\GEOMETRY\WORK" -> GEOMETRY/WORK below the drive; nothing for other
// drives, groups or names that would climb out.
std::optional<fs::path> directory_on_c(const std::string& path) {
  if (path.size() < 3 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':' || path[2] != '\\')
    return std::nullopt;
  fs::path relative;
  std::string part;
  for (char c : path.substr(3) + "\\") {
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "." || part == "..") return std::nullopt;
    if (!part.empty()) relative /= to_utf8(part);
    part.clear();
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

std::vector<std::string> lesson_paths(std::span<const std::uint8_t> catalogue) {
  std::vector<std::string> paths;
  for (int g = 0; g < cat::kGroups; ++g) {
    const std::string main_path = field_text(catalogue, cat::main_offset(g), cat::kPath);
    if (main_path != cat::kGroupMark) {
      paths.push_back(main_path);
      continue;
    }
    for (int j = 0; j < cat::kSubEntries; ++j)
      paths.push_back(field_text(catalogue, cat::sub_offset(g, j), cat::kPath));
  }
  return paths;
}

void write_new_file(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const fs::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
      throw fs::filesystem_error("cannot write", temp, std::make_error_code(std::errc::io_error));
  }
  fs::rename(temp, file);
}

}  // namespace

fs::path lay_out_drive_c(const fs::path& data_dir, std::span<const std::uint8_t> catalogue) {
  const fs::path drive = data_dir / "C";
  fs::create_directories(drive);
  const fs::path index = drive / "INDEX.DAT";
  if (!fs::exists(index)) write_new_file(index, catalogue);
  for (const std::string& path : lesson_paths(catalogue))
    if (const auto dir = directory_on_c(path)) fs::create_directories(drive / *dir);
  return drive;
}

void prepare_drives(Settings& settings, std::span<const std::uint8_t> catalogue) {
  if (settings.drives_given) return;
  settings.drives['C'] = lay_out_drive_c(settings.data_dir, catalogue);
  settings.current_drive = 'C';
}

}  // namespace parta::starter
