// Headless menu runs in a fresh directory: drive C, a catalogue to start
// from, snapshots read back as frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue_format.h"
#include "menu.h"
#include "parta/cp866.h"
#include "parta/frame.h"
#include "parta/session.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "parta/testing/text_screen.h"

namespace parta::menu::testing {

namespace fs = std::filesystem;
namespace cat = catalogue;

struct Entry {
  std::string title, path, file;  // UTF-8
};

// An INDEX.DAT image built entry by entry.
class CatalogueImage {
 public:
  CatalogueImage() : bytes_(cat::kFileSize, 0) {}
  CatalogueImage& main(int g, const Entry& e) { return put(cat::MainOffset(g), e); }
  CatalogueImage& sub(int g, int j, const Entry& e) { return put(cat::SubOffset(g, j), e); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  CatalogueImage& put(std::size_t at, const Entry& e) {
    field(at + cat::kTitle.offset, e.title);
    field(at + cat::kPath.offset, e.path);
    field(at + cat::kFileName.offset, e.file);
    return *this;
  }
  void field(std::size_t at, const std::string& utf8) {
    const std::string text = to_cp866(utf8).bytes();
    std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  std::vector<std::uint8_t> bytes_;
};

using parta::testing::read_bytes;
using parta::testing::write_bytes;

// The text of a field in a catalogue image, UTF-8.
inline std::string field_of(const std::vector<std::uint8_t>& image, std::size_t record,
                            const cat::Field& f) {
  std::string text;
  for (std::size_t i = 0; i < f.size && image.at(record + f.offset + i) != 0; ++i)
    text += static_cast<char>(image[record + f.offset + i]);
  return to_utf8(Cp866View::FromBytes(text));
}

using parta::testing::at;
using parta::testing::text_at;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    fs::create_directories(drive_c());
    fs::create_directories(snaps());
  }

  fs::path drive_c() const { return dir_.path() / "C"; }
  fs::path snaps() const { return dir_.path() / "snaps"; }
  fs::path index_file() const { return drive_c() / "INDEX.DAT"; }
  fs::path sound_log() const { return dir_.path() / "sound.log"; }

  void write_catalogue(CatalogueImage& image) { write_bytes(index_file(), image.bytes()); }
  void make_dir(const fs::path& relative) { fs::create_directories(drive_c() / relative); }

  // Headless on drive C, with snapshots and the sound log.
  Settings settings(const std::string& keys) const {
    Settings s = Settings::headless(drive_c(), keys);
    s.snap_dir = snaps();
    s.sound_log = sound_log();
    return s;
  }

  RunResult run(const std::string& keys, const std::function<void(Settings&)>& adjust = {}) {
    Settings s = settings(keys);
    if (adjust) adjust(s);
    Session session(std::move(s), std::make_unique<HeadlessHost>());
    return session.run(program());
  }

  // A snapshot taken with snap:NAME, read back into a frame.
  Frame snapshot(const std::string& name) const {
    return parta::testing::ReadTextSnapshot(snaps(), name);
  }

  // How often the alarm sounded.
  int alarms() const {
    std::ifstream in(sound_log());
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line == "sound 200";
    return count;
  }

 private:
  parta::testing::TempDir dir_;
};

}  // namespace parta::menu::testing
