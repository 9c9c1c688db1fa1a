/*
 * Checks get_image and put_image, which move a rectangle of pixels to and from a packed byte
 * block, and image_size, which gives the length of that block. A block opens with two 16-bit
 * little-endian fields, width minus one and height minus one, followed by rows that are packed
 * from the high bits and padded to whole bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graph/raster.h"
#include "raster_grid.h"

namespace parta::raster {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Grid;

// The buffer has to be sized with the same corners and depth that get_image receives, because
// get_image is handed only a bare pointer.
Bytes take(const Grid& g, Coord x1, Coord y1, Coord x2, Coord y2, int bits) {
  Bytes b(image_size(x1, y1, x2, y2, bits));
  get_image(g.canvas, x1, y1, x2, y2, bits, b.data());
  return b;
}

// The first row taken is #23.#, that is 01 10 11 00 and 01, which packs to 0x6C and 0x40.
TEST(RasterImage, TwoBitRowsArePackedFromTheHighBitsAndPadded) {
  Grid g(6, 3);
  g.paint(R"(
......
.#23.#
.3333.
)");
  // 5 x 2 pixels: 10 bits a row, padded to 2 bytes.
  EXPECT_EQ(take(g, 1, 1, 5, 2, 2), (Bytes{0x04, 0x00, 0x01, 0x00, 0x6C, 0x40, 0xFF, 0x00}));
  // Swapped corners must give the same block.
  EXPECT_EQ(take(g, 5, 2, 1, 1, 2), take(g, 1, 1, 5, 2, 2));
}

TEST(RasterImage, OneBitRowsArePackedFromTheHighBitAndPadded) {
  Grid g(10, 2);
  g.paint(R"(
#.##...###
.........#
)");
  // The first row, #.##...###, is 10110001 and 11, hence 0xB1 and 0xC0.
  EXPECT_EQ(take(g, 0, 0, 9, 1, 1), (Bytes{0x09, 0x00, 0x01, 0x00, 0xB1, 0xC0, 0x00, 0x40}));
}

TEST(RasterImage, SizeCountsWholeBytesPerRow) {
  EXPECT_EQ(image_size(34, 3, 309, 189, 2), 4u + 187u * 69u);  // 276 x 187 at 4 pixels a byte
  EXPECT_EQ(image_size(0, 0, 7, 7, 2), 4u + 8u * 2u);
  EXPECT_EQ(image_size(0, 0, 8, 0, 1), 4u + 2u);
  EXPECT_EQ(image_size(0, 0, 65535, 0, 1), 4u + 8192u);
  EXPECT_EQ(image_size(0, 0, 65536, 0, 1), 0u);  // the width no longer fits its field
}

TEST(RasterImage, PixelsOffTheBufferReadAsBackground) {
  Grid g(2, 1);
  g.paint("33");
  // Columns -1 and 2 lie off the buffer, so the row reads 0 3 3 0, or 00 11 11 00 = 0x3C.
  EXPECT_EQ(take(g, -1, 0, 2, 0, 2), (Bytes{0x03, 0x00, 0x00, 0x00, 0x3C}));
}

TEST(RasterImage, CopyPutReplacesAndXorPutTwiceRestores) {
  Grid source(3, 2);
  source.paint("#2.\n.3#\n");
  Bytes block = take(source, 0, 0, 2, 1, 2);

  Grid g(5, 3);
  g.paint(".....\n.3333\n.2222\n");
  const std::string original = g.ascii();
  // Copy writes colour 0 as well, so the dots of the source replace the 3 and the 2 beneath them.
  EXPECT_EQ(put_image(g.canvas, 1, 1, block.data(), 2, PutMode::Copy), 6);
  EXPECT_EQ(g.ascii(), ".....\n.#2.3\n..3#2\n");

  g.paint(original);
  // Xor works on colour numbers: 3 with 1 gives 2, 3 with 2 gives 1, and 3 with 0 stays 3.
  put_image(g.canvas, 1, 1, block.data(), 2, PutMode::Xor);
  EXPECT_EQ(g.ascii(), ".....\n.2#33\n.2#32\n");
  put_image(g.canvas, 1, 1, block.data(), 2, PutMode::Xor);
  EXPECT_EQ(g.ascii(), original);
}

TEST(RasterImage, PutIsClippedOnEverySide) {
  Grid source(3, 3);
  source.paint("###\n###\n###\n");
  Bytes block = take(source, 0, 0, 2, 2, 1);
  Grid g(4, 4);
  g.canvas.set_clip({0, 0, 2, 3});
  // The block spans columns -2 to 0 and rows -1 to 1, so only (0, 0) and (0, 1) survive the clip.
  EXPECT_EQ(put_image(g.canvas, -2, -1, block.data(), 1, PutMode::Copy), 2);
  EXPECT_EQ(put_image(g.canvas, 2, 2, block.data(), 1, PutMode::Copy), 2);
  EXPECT_EQ(put_image(g.canvas, INT32_MIN, INT32_MAX, block.data(), 1, PutMode::Copy), 0);
  EXPECT_EQ(g.ascii(), "#...\n#...\n..#.\n..#.\n");
}

}  // namespace
}  // namespace parta::raster
