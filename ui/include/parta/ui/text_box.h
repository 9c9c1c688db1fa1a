// Framed, shadowed boxes on the text screen: the menu's lists and pop-ups and
// the launcher's notice and pupil picker are drawn with them.
#pragma once

#include <cstdint>
#include <vector>

namespace parta::ui {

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

void SetColors(int color, int background);
void UseFullScreen();
// Makes the box the current window: positions count from its frame corner.
void UseBox(const Box& box);
// Frame, blank inside and shadow in the box colours; the box becomes the window.
void DrawBox(const Box& box);
// 200 Hz for 100 ms: the boxes' alarm for a refused key.
void Alarm();

// The cells a pop-up covers: its box with the shadow column on the left and
// the shadow row below. Written back by Restore(), never on destruction, so
// that a program exit unwinding through it touches no screen.
class SavedCells {
 public:
  explicit SavedCells(const Box& box);
  void Restore() const;

 private:
  int left_, top_, right_, bottom_;
  std::vector<std::uint8_t> cells_;
};

}  // namespace parta::ui
