#include "painter_test_support.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::painter::testing {
namespace {

struct Move {
  const char* name;
  std::string keys;
  int x, y;
};

PARTA_PRINTS_FIELDS(Move)

class CursorMove : public ::testing::TestWithParam<Move> {};

// The pen goes down after the moves: the one pixel it marks is the cursor.
TEST_P(CursorMove, EndsWhereThePenMarks) {
  TestDir dir;
  const RunResult r = run_painter(dir, "Enter " + GetParam().keys + " Space Esc");
  EXPECT_EQ(area_pixels(r.frame), (PointSet{{GetParam().x, GetParam().y}}));
}

const std::string kTo270_180 =
    Repeat("Ctrl+PgDn", 3) + Repeat("Down", 10) + Repeat("Ctrl+Right", 2);

const Move kMoves[] = {
    {"Left", "Left", 119, 80},
    {"Right", "Right", 121, 80},
    {"Up", "Up", 120, 79},
    {"Down", "Down", 120, 81},
    {"Home", "Home", 119, 79},
    {"PgUp", "PgUp", 121, 79},
    {"End", "End", 119, 81},
    {"PgDn", "PgDn", 121, 81},
    {"CtrlLeft", "Ctrl+Left", 90, 80},
    {"CtrlRight", "Ctrl+Right", 150, 80},
    {"CtrlHome", "Ctrl+Home", 90, 50},
    {"CtrlPgUp", "Ctrl+PgUp", 150, 50},
    {"CtrlEnd", "Ctrl+End", 90, 110},
    {"CtrlPgDn", "Ctrl+PgDn", 150, 110},
    {"OtherExtendedIgnored", "F1 Del Ins Alt+F1", 120, 80},
    {"CtrlHomeStaysAtOrigin", Repeat("Ctrl+Home", 4) + "Ctrl+Left Ctrl+Home", 0, 0},
    {"CtrlPgDnClampsToCorner", kTo270_180 + "Ctrl+PgDn", 275, 186},
    {"ClampedAtRightEdge", Repeat("Ctrl+Right", 6) + "Left", 274, 80},
};

INSTANTIATE_TEST_SUITE_P(Keys, CursorMove, ::testing::ValuesIn(kMoves), parta::testing::CaseName());

TEST(CursorCross, IsDrawnByXorAndLeavesThePixelsUnder) {
  TestDir dir;
  // A box from (120, 80) to (150, 110) in colour 1, then the pen tool with
  // the cross on its corner.
  const std::string keys = draw_box_keys() + select(Box, Pen) + "Enter ";
  const RunResult shown = run_painter(dir, keys);
  for (int d = 1; d <= 4; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(area_pixel(shown.frame, 150 - d, 110), 2);  // 1 XOR 3 on the box
    EXPECT_EQ(area_pixel(shown.frame, 150, 110 - d), 2);
    EXPECT_EQ(area_pixel(shown.frame, 150 + d, 110), 3);  // 0 XOR 3 beside it
    EXPECT_EQ(area_pixel(shown.frame, 150, 110 + d), 3);
  }
  EXPECT_EQ(area_pixel(shown.frame, 150, 110), 1);  // the centre is not part of it
  EXPECT_EQ(area_pixels(shown.frame).size(), 31u * 31u + 8u);

  // Wandering over the box and off it leaves the box exactly as it was.
  const RunResult left =
      run_painter(dir, keys + "Ctrl+Home Right Right Down Ctrl+PgDn Ctrl+PgDn End Esc");
  EXPECT_EQ(area_pixels(left.frame, 1), rect_filled(120, 80, 150, 110));
  EXPECT_EQ(area_pixels(left.frame).size(), 31u * 31u);
}

}  // namespace
}  // namespace parta::painter::testing
