// The framed, shadowed boxes of the menu screen and the pop-ups drawn on it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "parta/cp866.h"

namespace parta::menu {

// Screen columns and rows from 1, the frame included.
struct Box {
  int left, top, right, bottom;
  int color, background;
};

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kBrown = 6;
constexpr int kWhite = 15;
constexpr int kBlinkingWhite = 143;

constexpr Box kMainListBox{4, 2, 38, 18, kWhite, kBlue};
constexpr Box kGroupListBox{43, 7, 77, 23, kWhite, kBlue};
constexpr Box kHintLineBox{4, 21, 38, 23, kWhite, kRed};
constexpr Box kMessageBox{4, 21, 38, 23, kBlinkingWhite, kRed};
constexpr Box kEditorBox{8, 12, 54, 20, kWhite, kBrown};

void set_colors(int color, int background);
void use_full_screen();
// Makes the box the current window: positions count from its frame corner.
void use_box(const Box& box);
// Frame, blank inside and shadow in the box colours; the box becomes the window.
void draw_box(const Box& box);

// The cells a pop-up covers: its box with the shadow column on the left and
// the shadow row below. Written back by restore(), never on destruction, so
// that a program exit unwinding through it touches no screen.
class SavedCells {
 public:
  explicit SavedCells(const Box& box);
  void restore() const;

 private:
  int left_, top_, right_, bottom_;
  std::vector<std::uint8_t> cells_;
};

// 200 Hz for 100 ms.
void alarm();
// Waits for one key; an extended key is taken whole.
void wait_any_key();
// Blinking white on red over the hint line, with the alarm; closed by any key.
void message_box(Cp866View text);

}  // namespace parta::menu
