/*
 * Turns a Frame into files on disk: an image for either mode, plus raw pixel indices in graphics
 * mode or character and attribute rows in text mode. The session's settings pick the directory,
 * and one failed file does not keep the others from being tried. Each file is written in full
 * under a temporary name before it takes its real one.
 */
#include "machine/snapshot.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "machine/machine.h"
#include "parta/cp866.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

constexpr int kPgmMaxval = 15;

bool write_text_rows(const Frame& f, const fs::path& file, bool attributes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  static constexpr char kHex[] = "0123456789abcdef";
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < f.text_cols; ++col) {
      const Cell& c = f.cell(col, row);
      if (attributes) {
        // High half first, so attribute 0x1E is written as "1e".
        line += kHex[c.attr >> 4];
        line += kHex[c.attr & 0x0F];
      } else {
        line += static_cast<char>(c.ch);
      }
    }
    // to_utf8 turns a zero byte into a blank, so an empty cell still fills its column.
    out << (attributes ? line : to_utf8(Cp866View::FromBytes(line))) << '\n';
  }
  // The flush pushes out buffered bytes, so a late write error is seen here; a failed open also
  // ends as false.
  return static_cast<bool>(out.flush());
}

bool write_pgm(const Frame& f, const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "P5\n" << f.width << ' ' << f.height << '\n' << kPgmMaxval << '\n';
  const auto count = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
  std::string bytes(count, '\0');
  // A short pixel vector leaves the remaining bytes at index 0.
  for (std::size_t i = 0; i < count && i < f.pixels.size(); ++i)
    bytes[i] = static_cast<char>(f.pixels[i]);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// Writes a file of its own beside `file` and renames it over, so whatever
// stands at `file` (a link, say) is replaced, never written through.
bool replace_file(const fs::path& file, const std::function<bool(const fs::path&)>& write) {
  // The temporary name is in the same directory because rename cannot cross file systems.
  std::string temp = file.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  ::close(fd);
  // On any failure the old file stays and the temporary one is removed.
  if (write(temp) && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

bool write_snapshot(const Frame& frame, const fs::path& dir, const std::string& name,
                    TextPalette palette) {
  bool ok = replace_file(dir / (name + ".png"), [&](const fs::path& p) {
    return write_png(p, render(frame, true, palette));
  });
  if (frame.graphics) {
    // The call stands left of && so it runs even when the PNG failed.
    ok = replace_file(dir / (name + ".pgm"),
                      [&](const fs::path& p) { return write_pgm(frame, p); }) &&
         ok;
  } else {
    ok = replace_file(dir / (name + ".txt"),
                      [&](const fs::path& p) { return write_text_rows(frame, p, false); }) &&
         ok;
    ok = replace_file(dir / (name + ".attr"),
                      [&](const fs::path& p) { return write_text_rows(frame, p, true); }) &&
         ok;
  }
  return ok;
}

void take_snapshot(Machine& m, const std::string& name) {
  take_snapshot(m.frame, m.session.settings(), name);
}

void take_snapshot(const Frame& frame, const Settings& s, const std::string& name) {
  const fs::path dir = s.snap_dir ? *s.snap_dir : s.start_dir;
  if (!write_snapshot(frame, dir, name, s.palette))
    std::fprintf(stderr, "parta: cannot write snapshot %s in %s\n", name.c_str(),
                 dir.string().c_str());
}

}  // namespace parta
