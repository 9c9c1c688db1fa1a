// Headless runs of the workbench in a fresh directory (drive C), with the
// screen read back by the positions the layout is given in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry.h"
#include "parta/cp866.h"
#include "parta/frame.h"
#include "parta/session.h"
#include "parta/testing/host_files.h"
#include "parta/testing/key_scripts.h"
#include "parta/testing/temp_dir.h"
#include "parta/testing/text_screen.h"

namespace parta::geometry::testing {

namespace fs = std::filesystem;
using parta::testing::read_file;
using parta::testing::Repeat;
using parta::testing::text_at;
using parta::testing::write_file;

// Menu keys from the first menu (item 1 selected).
inline constexpr const char* kOpenEditor = "Enter";
inline constexpr const char* kLeave = "Up Enter";  // item 7 from item 1

class GeometryTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& keys) {
    Settings settings = Settings::headless(dir_.path(), keys);
    settings.seed = seed_;
    if (!printer_.empty()) settings.printer = printer_;
    Session session(std::move(settings), std::make_unique<Host>());
    return session.run(program());
  }
  fs::path File(const std::string& name) const { return dir_.path() / name; }
  // A program file with CR LF line ends: the count, then the lines (UTF-8 here).
  void WriteProgram(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes = std::to_string(lines.size()) + "\r\n";
    for (const std::string& l : lines) bytes += to_cp866(l).bytes() + "\r\n";
    write_file(File(name), bytes);
  }
  // Keys that load NAME (without .PSN) from the first menu and come back on item 1.
  static std::string LoadKeys(const std::string& name) {
    return "Down Enter \"" + name + "\" Enter ";
  }
  // Keys that save under NAME from the menu on item 1.
  static std::string SaveKeys(const std::string& name) {
    return "Down Down Enter \"" + name + "\" Enter Up Up ";
  }

  parta::testing::TempDir dir_;
  std::string printer_;
  std::uint32_t seed_ = 7;
};

// The whole row without its trailing blanks.
inline std::string RowText(const Frame& f, int row) {
  std::string s = text_at(f, 1, row, f.text_cols);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// A program line as the editor shows it on screen row `row`, without trailing blanks.
inline std::string LineText(const Frame& f, int row) {
  std::string s = text_at(f, 1, row, 60);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
inline int AttrAt(const Frame& f, int column, int row) { return f.cell(column - 1, row - 1).attr; }

// Text attributes: text colour in the low nibble, background above it.
inline constexpr int kGreenOnBlack = 0x02;
inline constexpr int kBlackOnBlue = 0x10;
inline constexpr int kBlueOnBlack = 0x01;
inline constexpr int kBlueOnRed = 0x41;

}  // namespace parta::geometry::testing
