// The "@" cursor: moved by the cursor keys and kept off the window's border.
#include "parta/geometry/pick_cursor.h"

#include <gtest/gtest.h>

namespace parta::geometry {
namespace {

// Drives the cursor by feeding each returned position into the next key press, since the move is a
// plain function of position and key. The tests start from the common starting point, check one
// step in each direction, then press a key often enough to run into the limits.
WorldPoint Press(WorldPoint p, std::uint8_t scan, int times) {
  for (int i = 0; i < times; ++i) p = MovePickCursor(p, PressedKey{true, scan});
  return p;
}

TEST(PickCursor, KeysMoveByOneUnit) {
  // The four corner keys change both coordinates at once. Since y grows downwards, Up lowers it.
  EXPECT_EQ(Press(kPickStart, keys::kHome, 1), (WorldPoint{199, 199}));
  EXPECT_EQ(Press(kPickStart, keys::kUp, 1), (WorldPoint{200, 199}));
  EXPECT_EQ(Press(kPickStart, keys::kPgUp, 1), (WorldPoint{201, 199}));
  EXPECT_EQ(Press(kPickStart, keys::kLeft, 1), (WorldPoint{199, 200}));
  EXPECT_EQ(Press(kPickStart, keys::kRight, 1), (WorldPoint{201, 200}));
  EXPECT_EQ(Press(kPickStart, keys::kEnd, 1), (WorldPoint{199, 201}));
  EXPECT_EQ(Press(kPickStart, keys::kDown, 1), (WorldPoint{200, 201}));
  EXPECT_EQ(Press(kPickStart, keys::kPgDn, 1), (WorldPoint{201, 201}));
  EXPECT_EQ(Press(kPickStart, keys::kIns, 1), kPickStart);
  // The same scan code does nothing when the first field of the key is false, so both fields take
  // part in the decision.
  EXPECT_EQ(MovePickCursor(kPickStart, PressedKey{false, keys::kLeft}), kPickStart);
}

TEST(PickCursor, StaysOffTheBorder) {
  EXPECT_EQ(Press(kPickStart, keys::kLeft, 300).x, 2);
  EXPECT_EQ(Press(kPickStart, keys::kUp, 300).y, 3);
  // The axes stop independently: y reaches 433 after 233 presses, and x goes on alone to 473 after
  // 273.
  EXPECT_EQ(Press(kPickStart, keys::kPgDn, 400), (WorldPoint{473, 433}));
}

}  // namespace
}  // namespace parta::geometry
