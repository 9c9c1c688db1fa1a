#include "screenshot.h"

#include <gtest/gtest.h>

#include "key_positions.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::window {
namespace {

// A white square of the screen's proportions in the middle of a black
// 640 x 400 picture: 200 x 160 pixels there (pixels are 5/6 as tall as wide).
TEST(Screenshot, HasTheWindowsProportionsSoSquaresStaySquare) {
  Picture p;
  p.width = 640;
  p.height = 400;
  p.rgb.assign(640 * 400, 0);
  for (int y = 120; y < 280; ++y)
    for (int x = 220; x < 420; ++x) p.rgb[static_cast<std::size_t>(y * 640 + x)] = 0xFFFFFF;
  const Picture shot = screenshot_picture(p);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  int wide = 0, tall = 0;
  for (int x = 0; x < 640; ++x) wide += shot.rgb[240 * 640 + x] == 0xFFFFFF;
  for (int y = 0; y < 480; ++y)
    tall += shot.rgb[static_cast<std::size_t>(y * 640 + 320)] == 0xFFFFFF;
  EXPECT_EQ(wide, 200);
  EXPECT_EQ(tall, 192);  // 160 rows of 1.2
}

TEST(Screenshot, NameSortsByTime) {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 24, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  EXPECT_EQ(screenshot_name(t, 42), "parta-20261224-090507-042.png");
}

struct SwitchCase {
  const char* name;
  SDL_Scancode scancode;
  std::uint16_t mod;
  bool leaves;
};

PARTA_PRINTS_FIELDS(SwitchCase)

class GrabbedKeys : public ::testing::TestWithParam<SwitchCase> {};

// The grab lets the desktop's window switch through and nothing else the
// programs read.
TEST_P(GrabbedKeys, OnlyTheWindowSwitchLeaves) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(leaves_window(c.scancode, c.mod), c.leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GrabbedKeys,
    ::testing::Values(SwitchCase{"AltTab", SDL_SCANCODE_TAB, KMOD_LALT, true},
                      SwitchCase{"AltShiftTab", SDL_SCANCODE_TAB, KMOD_RALT | KMOD_LSHIFT, true},
                      SwitchCase{"Tab", SDL_SCANCODE_TAB, KMOD_NONE, false},
                      SwitchCase{"CtrlAltTab", SDL_SCANCODE_TAB, KMOD_LCTRL | KMOD_LALT, false},
                      SwitchCase{"AltF4", SDL_SCANCODE_F4, KMOD_LALT, false},
                      SwitchCase{"AltF10", SDL_SCANCODE_F10, KMOD_LALT, false},
                      SwitchCase{"CtrlF5", SDL_SCANCODE_F5, KMOD_LCTRL, false}),
    parta::testing::CaseName());

}  // namespace
}  // namespace parta::window
