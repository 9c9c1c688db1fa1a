#include "first_start.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue_format.h"
#include "lesson_names.h"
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

struct LessonEntry {
  std::string path;  // "C:\\GEOMETRY"
  std::string file;  // "GEOMETRY.EXE"
};

std::vector<LessonEntry> lesson_entries(std::span<const std::uint8_t> catalogue) {
  std::vector<LessonEntry> entries;
  const auto entry_at = [&](std::size_t record) {
    return LessonEntry{field_text(catalogue, record, cat::kPath),
                       field_text(catalogue, record, cat::kFileName)};
  };
  for (int g = 0; g < cat::kGroups; ++g) {
    const std::size_t main = cat::main_offset(g);
    if (field_text(catalogue, main, cat::kPath) != cat::kGroupMark) {
      entries.push_back(entry_at(main));
      continue;
    }
    for (int j = 0; j < cat::kSubEntries; ++j) entries.push_back(entry_at(cat::sub_offset(g, j)));
  }
  return entries;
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

// A lesson's shipped files go in as a set, and only into a directory that
// holds none of them: a card file's sample index must never meet the pupil's
// own data file, and nothing of the pupil's or the teacher's is overwritten.
void install_shipped_files(const fs::path& dir, std::string_view lesson,
                           std::span<const BundledFile> files) {
  std::vector<const BundledFile*> set;
  for (const BundledFile& f : files) {
    if (f.lesson != lesson) continue;
    if (fs::exists(dir / std::string(f.name))) return;
    set.push_back(&f);
  }
  for (const BundledFile* f : set) write_new_file(dir / std::string(f->name), f->bytes);
}

}  // namespace

fs::path lay_out_drive_c(const fs::path& data_dir, std::span<const std::uint8_t> catalogue,
                         std::span<const BundledFile> files) {
  const fs::path drive = data_dir / "C";
  fs::create_directories(drive);
  const fs::path index = drive / "INDEX.DAT";
  if (!fs::exists(index)) write_new_file(index, catalogue);
  for (const LessonEntry& entry : lesson_entries(catalogue)) {
    const auto dir = directory_on_c(entry.path);
    if (!dir) continue;
    fs::create_directories(drive / *dir);
    if (const auto lesson = lesson_for_file(entry.file))
      install_shipped_files(drive / *dir, *lesson, files);
  }
  return drive;
}

void prepare_drives(Settings& settings, std::span<const std::uint8_t> catalogue,
                    std::span<const BundledFile> files) {
  if (settings.drives_given) return;
  settings.drives['C'] = lay_out_drive_c(settings.data_dir, catalogue, files);
  settings.current_drive = 'C';
}

}  // namespace parta::starter
