// World to screen: the mapping, its 16-bit guard and the panel texts.
#include <gtest/gtest.h>

#include <limits>

#include "parta/geometry/screen_mapping.h"

namespace parta::geometry {
namespace {

// Checks the way from world units to pixels and to panel texts, and what happens to values that do
// not fit. A point that cannot be mapped gives an empty result as a whole, while a panel text
// replaces just the bad coordinate by 0 and raises the caller's flag. The two apply different
// limits, so a change to one must not be copied to the other.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Mapping, WindowCorners) {
  // The drawable corners land one pixel inside the frame: x keeps its scale, while y shrinks to
  // about 0.41, so 434 becomes 177.
  EXPECT_EQ(MapPoint({1, 2}), (ScreenPoint{1, 1}));
  EXPECT_EQ(MapPoint({474, 434}), (ScreenPoint{474, 177}));
  EXPECT_EQ(MapPoint({200, 200}), (ScreenPoint{200, 82}));
  const ScreenRect frame = WindowFrame();
  EXPECT_EQ(frame.top_left, (ScreenPoint{0, 0}));
  EXPECT_EQ(frame.bottom_right, (ScreenPoint{475, 178}));
}

TEST(Mapping, HalvesRoundAwayFromZero) {
  EXPECT_EQ(RoundToScreen(2.5), 3);
  EXPECT_EQ(RoundToScreen(-2.5), -3);
  EXPECT_EQ(RoundToScreen(2.49), 2);
}

TEST(Mapping, SixteenBitGuard) {
  EXPECT_EQ(MapPoint({-32768, 0}), (ScreenPoint{-32768, 0}));
  // Rounding comes before the range test: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
  // and does not.
  EXPECT_EQ(MapPoint({32767.4, 0}), (ScreenPoint{32767, 0}));
  EXPECT_FALSE(MapPoint({32767.5, 0}));
  EXPECT_FALSE(MapPoint({-32768.5, 0}));
  EXPECT_FALSE(MapPoint({40000, 5}));
  EXPECT_EQ(MapPoint({0, 80000}), (ScreenPoint{0, 32688}));  // y shrinks before the test
  EXPECT_FALSE(MapPoint({0, 90000}));
  EXPECT_FALSE(MapPoint({1e300, 0}));
  EXPECT_FALSE(MapPoint({kInf, 0}));
  EXPECT_FALSE(MapPoint({0, -kInf}));
  EXPECT_FALSE(MapPoint({kNaN, 0}));
}

TEST(PanelText, Coordinates) {
  struct Case {
    WorldPoint p;
    const char* text;
    bool overflow;
  };
  // The panel limit is tested before rounding, so 32766.9 passes and prints as 32767, while 32767
  // itself is refused. A small negative such as -0.4 prints as 0 without a sign.
  const Case cases[] = {
      {{120.4, 44.6}, "X=120 Y=45", false}, {{-3.5, 0.2}, "X=-4 Y=0", false},
      {{-0.4, 7}, "X=0 Y=7", false},        {{40000, 5}, "X=0 Y=5", true},
      {{32766.9, 1}, "X=32767 Y=1", false}, {{32767, 1}, "X=0 Y=1", true},
      {{5, -32767}, "X=5 Y=0", true},       {{kNaN, kInf}, "X=0 Y=0", true},
  };
  for (const Case& c : cases) {
    bool overflow = false;
    EXPECT_EQ(CoordinateText(c.p, overflow), c.text);
    EXPECT_EQ(overflow, c.overflow) << c.text;
  }
}

TEST(PanelText, Values) {
  bool overflow = false;
  // Values have three decimals and are padded on the left to 12 characters; longer ones are not
  // cut.
  EXPECT_EQ(ValueText(6, overflow), "       6.000");
  EXPECT_EQ(ValueText(90, overflow), "      90.000");
  EXPECT_EQ(ValueText(0.0005, overflow), "       0.001");
  EXPECT_EQ(ValueText(123456789.5, overflow), "123456789.500");
  EXPECT_FALSE(overflow);
  EXPECT_EQ(ValueText(kInf, overflow), "       0.000");
  EXPECT_TRUE(overflow);
  // The flag is lowered by hand, so that the next check sees the effect of its own call alone.
  overflow = false;
  // 301 digits, the point and three decimals make 305 characters. Size alone is no overflow for a
  // value.
  EXPECT_EQ(ValueText(1e300, overflow).size(), 305u);
  EXPECT_FALSE(overflow);
}

}  // namespace
}  // namespace parta::geometry
