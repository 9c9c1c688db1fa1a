// Runs a program headless and reads what it showed: snapshots as colour-index
// pixels, texts compared glyph by glyph with the platform's own 8 x 8 font.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parta/graph.h"
#include "parta/session.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta::testing {

// A graphics snapshot: one colour index a pixel.
struct Screen {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Reads NAME.pgm ("P5\nW H\n15\n", then a byte a pixel).
inline Screen ReadSnapshot(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int max = 0;
  Screen s;
  in >> magic >> s.width >> s.height >> max;
  in.get();
  s.pixels.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(magic, "P5") << file;
  EXPECT_EQ(s.pixels.size(), static_cast<std::size_t>(s.width * s.height)) << file;
  return s;
}

// Every CP866 glyph as the platform draws it: code c at (8 * (c % 80), 8 * (c / 80)).
inline void DrawAllGlyphs() {
  graph::InitGraph(graph::CGA, graph::CGAHi);
  graph::SetColor(1);
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    graph::OutTextXY(8 * (c % 80), 8 * (c / 80), Cp866View::FromBytes(std::string_view(&ch, 1)));
  }
}

inline const Screen& GlyphSheet() {
  static const Screen sheet = [] {
    TempDir dir;
    const ProgramInfo info{"glyphs", "Glyphs", DrawAllGlyphs};
    RunResult r = RunProgram(info, dir.path(), "");
    return Screen{r.frame.width, r.frame.height, r.frame.pixels};
  }();
  return sheet;
}

// True when the 8 x 8 cells from (x, y) show the text in the given colours.
inline ::testing::AssertionResult ShowsText(const Screen& s, int x, int y, Cp866View cp866,
                                            int text_color, int background) {
  const Screen& glyphs = GlyphSheet();
  for (std::size_t i = 0; i < cp866.size(); ++i) {
    const int code = static_cast<std::uint8_t>(cp866[i]);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = glyphs.at(8 * (code % 80) + c, 8 * (code / 80) + r) != 0;
        const int px = x + 8 * static_cast<int>(i) + c, py = y + r;
        if (s.at(px, py) != (set ? text_color : background))
          return ::testing::AssertionFailure()
                 << "character " << i << " differs at (" << px << ", " << py << ")";
      }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace parta::testing
