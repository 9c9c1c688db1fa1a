/*
 * Checks the byte order of the canvas pixels and the box around differing pixels, using small
 * pictures of one colour in which chosen pixels are changed.
 */
#include "page_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace parta::page {
namespace {

// The default colour differs from the 0xaaaaaa written by the box test, so each listed pixel
// really changes.
Picture Blank(int w, int h, std::uint32_t c = 0x0000aa) {
  return Picture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, c)};
}

TEST(PagePixels, RgbaBytesInCanvasOrder) {
  Picture p = Blank(2, 1);
  p.rgb = {0x123456, 0xffffff};
  std::vector<std::uint8_t> out{9, 9, 9};  // whatever was there is replaced
  to_rgba(p, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 255, 255, 255, 255, 255}));
}

// The box of the changed pixels, wherever they lie: one pixel, a corner,
// the cursor's line, two pixels far apart, the whole picture.
TEST(PagePixels, DifferingBoxHoldsEveryChangedPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    std::optional<Box> box;
  };
  // Both ends count towards a size: changes at (14, 1) and (2, 6) span columns 2 to 14 and rows 1
  // to 6, hence 13 x 6 from (2, 1).
  const Case cases[] = {
      {{}, std::nullopt},
      {{{5, 3}}, Box{5, 3, 1, 1}},
      {{{0, 0}}, Box{0, 0, 1, 1}},
      {{{15, 9}}, Box{15, 9, 1, 1}},
      {{{4, 7}, {5, 7}, {6, 7}, {4, 8}, {5, 8}, {6, 8}}, Box{4, 7, 3, 2}},
      {{{14, 1}, {2, 6}}, Box{2, 1, 13, 6}},
      {{{0, 0}, {15, 9}}, Box{0, 0, 16, 10}},
  };
  for (const Case& c : cases) {
    const Picture a = Blank(16, 10);
    Picture b = a;
    for (const auto& [x, y] : c.changed) b.rgb[static_cast<std::size_t>(y) * 16 + x] = 0xaaaaaa;
    EXPECT_EQ(differing_box(a, b), c.box) << c.changed.size() << " changed";
    EXPECT_EQ(differing_box(b, a), c.box);
  }
}

TEST(PagePixels, PicturesOfOtherSizesHaveNoBox) {
  EXPECT_EQ(differing_box(Blank(16, 10), Blank(10, 16)), std::nullopt);
  Picture short_one = Blank(16, 10);
  // With 159 pixels for 16 x 10, the picture is refused even against itself: the sizes agree, and
  // only the check of the pixel count against width * height can tell.
  short_one.rgb.pop_back();
  EXPECT_EQ(differing_box(short_one, short_one), std::nullopt);
}

}  // namespace
}  // namespace parta::page
