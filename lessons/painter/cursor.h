// The cursor: its position in the drawing area, the keys that move it, and
// the cross that shows it.
#pragma once

#include <array>
#include <cstdint>

#include "parta/keys.h"

namespace parta::painter {

struct Point {
  int x = 0;
  int y = 0;
};

// Moves p by a cursor key and keeps it inside the drawing area; false (p
// unchanged) for any other key.
bool MoveByKey(Point& p, PressedKey key);

// Sixteen pixels around the cursor (the centre is not part of it), drawn by
// XOR with 3 over the pixels saved from under it.
class Cross {
 public:
  static constexpr int kArmLength = 4;
  static constexpr std::size_t kPixels = 4 * kArmLength;

  void Show(Point at);  // saves the pixels at `at` and draws the cross there
  void Hide();          // puts the saved pixels back
  // Hides the cross, moves `at` by the key and shows it at the new place.
  bool Follow(Point& at, PressedKey key);

 private:
  Point at_{};
  std::array<std::uint8_t, kPixels> saved_{};
  bool shown_ = false;
};

}  // namespace parta::painter
