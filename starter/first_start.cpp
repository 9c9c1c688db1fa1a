#include "first_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue_entries.h"
#include "lesson_names.h"
#include "parta/cp866.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// "C:\GEOMETRY\WORK" -> GEOMETRY/WORK below the drive; nothing for other
// drives, groups or names that would climb out.
std::optional<fs::path> directory_on_c(const std::string& path) {
  if (path.size() < 3 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':' || path[2] != '\\')
    return std::nullopt;
  fs::path relative;
  std::string part;
  // The added backslash ends the last part, so the loop stores it like the others.
  for (char c : path.substr(3) + "\\") {
    // A slash separates too, so no part can hold one and turn into an absolute path, which would
    // replace what /= has built so far.
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "." || part == "..") return std::nullopt;
    if (!part.empty()) relative /= to_utf8(Cp866View::FromBytes(part));
    part.clear();
  }
  // "C:\" alone names no directory below the drive.
  if (relative.empty()) return std::nullopt;
  return relative;
}

// Written beside the file, then renamed over it; the new file is made
// afresh (never opened through a link someone left under its name).
void write_new_file(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const fs::path temp = file.string() + ".new";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);  // the umask and the folder's default ACL decide
  if (fd < 0)
    throw fs::filesystem_error("cannot write", temp,
                               std::error_code(errno, std::generic_category()));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(temp.c_str());
      throw fs::filesystem_error("cannot write", temp,
                                 std::error_code(error, std::generic_category()));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0)
    throw fs::filesystem_error("cannot write", temp,
                               std::error_code(errno, std::generic_category()));
  fs::rename(temp, file);
}

// A lesson's shipped files go in as a set, and only into a directory that
// holds none of them: a card file's sample index must never meet the pupil's
// own data file, and nothing of the pupil's or the teacher's is overwritten.
void install_shipped_files(const fs::path& dir, std::string_view lesson,
                           std::span<const BundledFile> files) {
  // All names are checked before the first write, so a file found late in the list still stops the
  // whole set.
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
  // The directories come from the bundled catalogue, not from the INDEX.DAT on the drive, so
  // lessons new to the bundle get theirs even where the pupil's own catalogue is kept.
  for (const CatalogueEntry& entry : catalogue_entries(catalogue)) {
    const auto dir = directory_on_c(entry.path);
    if (!dir) continue;
    fs::create_directories(drive / *dir);
    if (const auto lesson = lesson_for_file(entry.file))
      install_shipped_files(drive / *dir, *lesson, files);
  }
  return drive;
}

std::optional<fs::path> reset_catalogue(const fs::path& data_dir,
                                        std::span<const std::uint8_t> catalogue) {
  const fs::path index = data_dir / "C" / "INDEX.DAT";
  if (!fs::exists(index)) return std::nullopt;
  std::ifstream in(index, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  in.close();
  // Given both ends, std::equal also compares the lengths. The cast is needed because a signed
  // char holding 0x80 would be -128 and never equal 128.
  if (std::equal(bytes.begin(), bytes.end(), catalogue.begin(), catalogue.end(),
                 [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
    return std::nullopt;
  const fs::path backup = data_dir / "C" / "INDEX.BAK";
  fs::rename(index, backup);
  return backup;
}

void prepare_drives(Settings& settings, std::span<const std::uint8_t> catalogue,
                    std::span<const BundledFile> files) {
  // With drives given, nothing is created on disk either.
  if (settings.drives_given) return;
  settings.drives['C'] = lay_out_drive_c(settings.data_dir, catalogue, files);
  settings.current_drive = 'C';
}

}  // namespace parta::starter
