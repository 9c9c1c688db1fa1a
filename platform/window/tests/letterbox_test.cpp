#include "letterbox.h"

#include <gtest/gtest.h>

namespace parta::window {
namespace {

TEST(Letterbox, FitsFourByThreeCentred) {
  struct Case {
    int w, h;
    Box box;
  } const cases[] = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 800, {0, 100, 800, 600}},      // tall: bars top and bottom
      {1001, 750, {0, 0, 1000, 750}},      // an odd pixel left over
      {641, 1, {320, 0, 1, 1}},            // never thinner than a pixel
      {0, 720, {}},                        // minimised
      {960, 0, {}},
  };
  for (const Case& c : cases) {
    const Box b = letterbox(c.w, c.h);
    EXPECT_EQ(b, c.box) << c.w << "x" << c.h << " gave " << b.x << "," << b.y << " " << b.w << "x"
                        << b.h;
  }
}

TEST(SharpScale, CoversTheBoxWithWholePixels) {
  EXPECT_EQ(sharp_scale({0, 0, 960, 720}, 640, 400), 2);    // 1.5 x 1.8
  EXPECT_EQ(sharp_scale({0, 0, 640, 480}, 640, 400), 2);    // taller than the picture
  EXPECT_EQ(sharp_scale({0, 0, 1440, 1080}, 640, 400), 3);  // 2.25 x 2.7
  EXPECT_EQ(sharp_scale({0, 0, 320, 240}, 640, 400), 1);    // smaller: no enlargement
  EXPECT_EQ(sharp_scale({0, 0, 100000, 75000}, 640, 400), 8);
  EXPECT_EQ(sharp_scale({}, 640, 400), 1);
}

}  // namespace
}  // namespace parta::window
