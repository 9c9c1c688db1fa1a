// A small pixel buffer for drawing tests, shown as ASCII art: '.' for colour 0,
// the digit for others ('#' when reading art stands for colour 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/raster.h"

namespace parta::testing {

struct Grid {
  int width, height;
  std::vector<std::uint8_t> pixels;
  raster::Canvas canvas;

  Grid(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h)), canvas(pixels.data(), w, h) {}
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // Rows separated by newlines; a leading newline is ignored.
  static std::string trim(std::string_view art) {
    if (!art.empty() && art.front() == '\n') art.remove_prefix(1);
    return std::string(art);
  }

  std::string ascii(char one = '#') const {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int v = pixels[static_cast<std::size_t>(y * width + x)];
        s += v == 0 ? '.' : v == 1 ? one : static_cast<char>('0' + v);
      }
      s += '\n';
    }
    return s;
  }

  void paint(std::string_view art) {
    art = art.substr(art.front() == '\n' ? 1 : 0);
    int x = 0, y = 0;
    for (char ch : art) {
      if (ch == '\n') {
        ++y;
        x = 0;
        continue;
      }
      std::uint8_t v = ch == '.' ? 0 : ch == '#' ? 1 : static_cast<std::uint8_t>(ch - '0');
      pixels[static_cast<std::size_t>(y * width + x++)] = v;
    }
  }
};

}  // namespace parta::testing
