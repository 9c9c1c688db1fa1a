/*
 * Checks screen_memory, which packs a graphics frame's one-byte pixels into the CGA video memory
 * layout. Even rows start at byte 0 and odd rows at byte 8192, with 80 bytes to a row in either
 * bank. Tests set a few pixels, pack the frame and check both the expected bytes and that no
 * others changed.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parta/frame.h"

namespace parta {
namespace {

Frame graphics_frame(int mode, int width) {
  Frame f;
  f.graphics = true;
  f.graph_mode = mode;
  f.width = width;
  f.height = 200;
  f.pixels.assign(static_cast<std::size_t>(width * 200), 0);
  return f;
}

// Nothing is bounds-checked, so an x past the width would colour a pixel of a later row.
void set(Frame& f, int x, int y, int color) {
  f.pixels[static_cast<std::size_t>(y * f.width + x)] = static_cast<std::uint8_t>(color);
}

std::size_t nonzero_bytes(const std::vector<std::uint8_t>& memory) {
  std::size_t n = 0;
  for (std::uint8_t b : memory) n += b != 0;
  return n;
}

struct PixelCase {
  int x, y;
  std::size_t byte;
  std::uint8_t value;  // colour 2 at (x, y)
};

TEST(ScreenMemory, FourColourPixelLandsInItsByteAndBits) {
  const PixelCase cases[] = {
      {0, 0, 0, 0x80},        {1, 0, 0, 0x20},         {2, 0, 0, 0x08},        {3, 0, 0, 0x02},
      {4, 0, 1, 0x80},        {0, 1, 8192, 0x80},      {0, 2, 80, 0x80},       {7, 3, 8273, 0x02},
      {319, 198, 7999, 0x02}, {319, 199, 16191, 0x02}, {161, 100, 4040, 0x20},
  };
  // For (7, 3) the byte is 8192 + (3 / 2) * 80 + 7 / 4 = 8273; 7 % 4 = 3 picks the lowest bit
  // pair, where colour 2 is 0x02.
  for (const PixelCase& c : cases) {
    Frame f = graphics_frame(1, 320);
    set(f, c.x, c.y, 2);
    const std::vector<std::uint8_t> memory = screen_memory(f);
    ASSERT_EQ(memory.size(), kScreenMemorySize);
    EXPECT_EQ(memory[c.byte], c.value) << c.x << ", " << c.y;
    EXPECT_EQ(nonzero_bytes(memory), 1u) << c.x << ", " << c.y;
  }
}

TEST(ScreenMemory, FourPixelsOfOneByteKeepTheirColours) {
  Frame f = graphics_frame(1, 320);
  for (int i = 0; i < 4; ++i) set(f, 8 + i, 5, i);
  // The leftmost pixel takes the highest bit pair.
  EXPECT_EQ(screen_memory(f)[8192 + 2 * 80 + 2], 0b00'01'10'11);
}

TEST(ScreenMemory, HighResolutionHasEightPixelsAByte) {
  Frame f = graphics_frame(4, 640);
  set(f, 9, 1, 1);
  set(f, 639, 198, 1);
  const std::vector<std::uint8_t> memory = screen_memory(f);
  // Pixel 9 is the second of its byte, so it sets bit 0x40.
  EXPECT_EQ(memory[8192 + 1], 0x40);
  // Row 198 is row 99 of the even bank: 99 * 80 + 639 / 8 = 7999.
  EXPECT_EQ(memory[7999], 0x01);
  EXPECT_EQ(nonzero_bytes(memory), 2u);
}

TEST(ScreenMemory, TextFrameHasNone) { EXPECT_TRUE(screen_memory(Frame{}).empty()); }

}  // namespace
}  // namespace parta
