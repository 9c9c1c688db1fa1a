#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graph/font.h"

namespace parta {
namespace {

template <typename Glyph>
bool blank(const Glyph& g) {
  return std::all_of(g.begin(), g.end(), [](std::uint8_t row) { return row == 0; });
}

// Every code shows something (letters, box drawing, blocks, arrows, the
// control-code symbols), except the blank codes NUL, space and no-break space.
TEST(FontTables, EveryCodeButTheBlankOnesHasAGlyph) {
  for (int code = 0; code < 256; ++code) {
    bool should_be_blank = code == 0 || code == 0x20 || code == 0xFF;
    auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(blank(glyph8(c)), should_be_blank) << "8x8 code " << code;
    EXPECT_EQ(blank(glyph16(c)), should_be_blank) << "8x16 code " << code;
  }
}

// The block characters pin the orientation: rows top down, bit 7 at the left.
TEST(FontTables, BlockCharactersFillTheirPartOfTheCell) {
  for (std::uint8_t row : glyph8(0xDB)) EXPECT_EQ(row, 0xFF);
  for (std::uint8_t row : glyph16(0xDD)) EXPECT_EQ(row, 0xF0);                    // left half
  for (std::uint8_t row : glyph16(0xDE)) EXPECT_EQ(row, 0x0F);                    // right half
  for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph16(0xDC)[r], r < 8 ? 0x00 : 0xFF);  // lower half
  for (int r = 0; r < 8; ++r) EXPECT_EQ(glyph8(0xDF)[r], r < 4 ? 0xFF : 0x00);    // upper half
}

// A wrong code-to-character mapping shows up as letters sharing a glyph.
TEST(FontTables, CyrillicLettersHaveDistinctGlyphs) {
  std::vector<int> upper{0xF0}, lower{0xF1};  // Ё ё
  for (int c = 0x80; c <= 0x9F; ++c) upper.push_back(c);
  for (int c = 0xA0; c <= 0xAF; ++c) lower.push_back(c);
  for (int c = 0xE0; c <= 0xEF; ++c) lower.push_back(c);
  for (const auto* letters : {&upper, &lower}) {
    for (std::size_t i = 0; i < letters->size(); ++i) {
      for (std::size_t j = i + 1; j < letters->size(); ++j) {
        auto a = static_cast<std::uint8_t>((*letters)[i]),
             b = static_cast<std::uint8_t>((*letters)[j]);
        EXPECT_NE(glyph8(a), glyph8(b)) << "8x8 codes " << int{a} << " and " << int{b};
        EXPECT_NE(glyph16(a), glyph16(b)) << "8x16 codes " << int{a} << " and " << int{b};
      }
    }
  }
}

}  // namespace
}  // namespace parta
