#include "scaler.h"

#include <gtest/gtest.h>

namespace parta::window {
namespace {

TEST(AxisTaps, SharpEdgesWithOneMixedPixelAtEachStraddle) {
  // 2 picture pixels in 3: the middle box pixel straddles both halves evenly.
  EXPECT_EQ(axis_taps(2, 3), (std::vector<Tap>{{0, 256}, {0, 128}, {1, 256}}));
  // 1:1 and whole multiples need no mixing.
  EXPECT_EQ(axis_taps(3, 3), (std::vector<Tap>{{0, 256}, {1, 256}, {2, 256}}));
  EXPECT_EQ(axis_taps(2, 4), (std::vector<Tap>{{0, 256}, {0, 256}, {1, 256}, {1, 256}}));
  // 400 lines in 720: a box pixel is 5/9 of a picture line.
  const auto rows = axis_taps(400, 720);
  EXPECT_EQ(rows[1], (Tap{0, 204}));  // covers [5/9, 10/9): 4/9 of 5/9 in line 0
  EXPECT_EQ(rows.back(), (Tap{399, 256}));
  // Shrinking takes the pixel under each centre.
  EXPECT_EQ(axis_taps(4, 2), (std::vector<Tap>{{1, 256}, {3, 256}}));
  EXPECT_TRUE(axis_taps(640, 0).empty());
}

Picture test_picture(int w, int h, std::uint32_t seed) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int i = 0; i < w * h; ++i)
    p.rgb.push_back((seed + static_cast<std::uint32_t>(i)) * 2654435761u & 0xFFFFFF);
  return p;
}

TEST(Scaler, MixesStraddledPixelsChannelByChannel) {
  Picture p;
  p.width = 2;
  p.height = 1;
  p.rgb = {0xFF0000, 0x0000FF};
  Scaler s;
  s.resize(2, 1, 3, 1);
  std::vector<std::uint32_t> out;
  EXPECT_EQ(s.paint(p, {0, 0, 2, 1}, out), (Box{0, 0, 3, 1}));
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xFF0000, 0x7F007F, 0x0000FF}));
}

// Painting only the changed part must give exactly what a full paint gives,
// including box pixels that mix a changed and an unchanged picture pixel.
TEST(Scaler, PaintingAChangedPartMatchesAFullPaint) {
  const int w = 64, h = 40, bw = 150, bh = 113;
  Picture before = test_picture(w, h, 1), after = before;
  const Box part{13, 7, 5, 9};
  for (int y = part.y; y < part.y + part.h; ++y)
    for (int x = part.x; x < part.x + part.w; ++x)
      after.rgb[static_cast<std::size_t>(y * w + x)] ^= 0x5A5A5A;

  Scaler partial;
  partial.resize(w, h, bw, bh);
  std::vector<std::uint32_t> out;
  partial.paint(before, {0, 0, w, h}, out);
  const Box changed = partial.paint(after, part, out);

  Scaler full;
  full.resize(w, h, bw, bh);
  std::vector<std::uint32_t> expected;
  full.paint(after, {0, 0, w, h}, expected);
  EXPECT_EQ(out, expected);
  // And it reports a box part no larger than the picture part needs.
  EXPECT_LE(changed.w, part.w * bw / w + 2);
  EXPECT_LE(changed.h, part.h * bh / h + 2);
}

}  // namespace
}  // namespace parta::window
