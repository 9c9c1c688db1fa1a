// Running the editor headless with a key script, and reading its screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "painter.h"
#include "parta/session.h"
#include "parta/testing/key_scripts.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta::painter::testing {

namespace fs = std::filesystem;

// A fresh directory for one test: root()/C is drive C, other files go beside it.
class TestDir {
 public:
  TestDir() { fs::create_directories(drive()); }
  const fs::path& root() const { return dir_.path(); }
  fs::path drive() const { return root() / "C"; }

  // The names of the files on drive C.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(drive())) out.insert(e.path().filename().string());
    return out;
  }

 private:
  parta::testing::TempDir dir_;
};

using parta::testing::RunProgram;

inline RunResult run_painter(const TestDir& dir, const std::string& keys) {
  return RunProgram(Settings::headless(dir.drive(), keys), program());
}

using parta::testing::Repeat;

// From the tool column with item `from` current, the keys that make `to` current.
inline std::string select(int from, int to) { return Repeat("Down", (to - from + 11) % 11); }

constexpr int kScreenWidth = 320;
constexpr int kAreaX = 34, kAreaY = 3, kAreaWidth = 276, kAreaHeight = 187;

inline int pixel(const Frame& f, int x, int y) {
  return f.pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

// A pixel of the drawing area, in its own coordinates.
inline int area_pixel(const Frame& f, int x, int y) { return pixel(f, kAreaX + x, kAreaY + y); }

inline bool in_area(int x, int y) {
  return x >= kAreaX && x < kAreaX + kAreaWidth && y >= kAreaY && y < kAreaY + kAreaHeight;
}

using PointSet = std::set<std::pair<int, int>>;

// The drawing-area pixels of the given colour (any colour but 0 with -1).
inline PointSet area_pixels(const Frame& f, int colour = -1) {
  PointSet out;
  for (int y = 0; y < kAreaHeight; ++y)
    for (int x = 0; x < kAreaWidth; ++x) {
      const int c = area_pixel(f, x, y);
      if (colour < 0 ? c != 0 : c == colour) out.insert({x, y});
    }
  return out;
}

inline PointSet rect_outline(int x1, int y1, int x2, int y2) {
  PointSet out;
  for (int x = x1; x <= x2; ++x) out.insert({x, y1}), out.insert({x, y2});
  for (int y = y1; y <= y2; ++y) out.insert({x1, y}), out.insert({x2, y});
  return out;
}

inline PointSet rect_filled(int x1, int y1, int x2, int y2) {
  PointSet out;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

// Whether two frames agree on every pixel outside the drawing area.
inline bool same_outside_area(const Frame& a, const Frame& b) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (!in_area(x, y) && pixel(a, x, y) != pixel(b, x, y)) return false;
  return true;
}

inline bool same_area(const Frame& a, const Frame& b) {
  for (int y = 0; y < kAreaHeight; ++y)
    for (int x = 0; x < kAreaWidth; ++x)
      if (area_pixel(a, x, y) != area_pixel(b, x, y)) return false;
  return true;
}

// Item indexes of the tool column.
enum Item { Pen, Line, Rect, Box, Circle, Fill, Read, Write, Colour, Text, Leave };

// Keys that draw with the current colour a filled box from (120, 80) to
// (150, 110) with the tool column at item 0; leaves item `Box` current and
// the cursor at (150, 110).
inline std::string draw_box_keys() { return select(Pen, Box) + "Enter Enter Ctrl+PgDn Enter Esc "; }

}  // namespace parta::painter::testing
