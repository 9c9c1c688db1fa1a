/*
 * Writes a Frame under one base name, directly to the final paths. A PNG comes first, then a PGM
 * of colour indices in graphics mode, or a text file and an attribute file in text mode. The
 * results are joined into one, which take_snapshot turns into a message on stderr.
 */
#include "snapshot.h"

#include <cstdio>
#include <fstream>

#include "machine.h"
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
        // Two digits per cell, so an 80-column row gives 160 characters.
        line += kHex[c.attr >> 4];
        line += kHex[c.attr & 0x0F];
      } else {
        line += static_cast<char>(c.ch);
      }
    }
    out << (attributes ? line : to_utf8(line)) << '\n';
  }
  // Flushing before the test brings out errors still held back by buffering.
  return static_cast<bool>(out.flush());
}

bool write_pgm(const Frame& f, const fs::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "P5\n" << f.width << ' ' << f.height << '\n' << kPgmMaxval << '\n';
  const auto count = static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height);
  std::string bytes(count, '\0');
  // Both bounds are needed: count limits the output, pixels.size() the reads. Pixels not supplied
  // stay 0.
  for (std::size_t i = 0; i < count && i < f.pixels.size(); ++i)
    bytes[i] = static_cast<char>(f.pixels[i]);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

bool write_snapshot(const Frame& frame, const fs::path& dir, const std::string& name) {
  bool ok = write_png(dir / (name + ".png"), render(frame, true));
  if (frame.graphics) {
    // The writer comes before && ok, so an earlier failure does not skip it.
    ok = write_pgm(frame, dir / (name + ".pgm")) && ok;
  } else {
    ok = write_text_rows(frame, dir / (name + ".txt"), false) && ok;
    ok = write_text_rows(frame, dir / (name + ".attr"), true) && ok;
  }
  return ok;
}

void take_snapshot(Machine& m, const std::string& name) {
  const Settings& s = m.session.settings();
  const fs::path dir = s.snap_dir ? *s.snap_dir : s.start_dir;
  if (!write_snapshot(m.frame, dir, name))
    std::fprintf(stderr, "parta: cannot write snapshot %s in %s\n", name.c_str(),
                 dir.string().c_str());
}

}  // namespace parta
