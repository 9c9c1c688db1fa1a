/*
 * Draws framed, shadowed text boxes and saves and restores the screen cells beneath them. DrawBox
 * positions in full-screen coordinates, then leaves the window set to the box. A SavedCells must
 * be built before its box is drawn, because its constructor copies what is on screen then.
 */
#include "parta/ui/text_box.h"

#include "parta/cp866.h"
#include "parta/crt.h"

namespace parta::ui {
namespace {

Cp866Text Repeat(Cp866View piece, int times) {
  Cp866Text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void WriteAt(int x, int y, Cp866View text) {
  crt::GotoXY(x, y);
  crt::Write(text);
}

void ShadowCells(int x, int y, int count) {
  SetColors(kBlack, kBlack);
  WriteAt(x, y, Cp866Text(static_cast<std::size_t>(count), ' '));
}

}  // namespace

void SetColors(int color, int background) {
  crt::TextColor(color);
  crt::TextBackground(background);
}

void UseFullScreen() { crt::Window(1, 1, 80, 25); }

void UseBox(const Box& box) { crt::Window(box.left, box.top, box.right, box.bottom); }

void DrawBox(const Box& b) {
  // Columns between the side bars: left 10 and right 20 give 9. The right edge must exceed the
  // left, as a negative count would turn huge in the size_t cast.
  const int inside = b.right - b.left - 1;
  const Cp866Text bar = Repeat("═"_cp, inside);
  const Cp866Text middle = "║"_cp + Cp866Text(static_cast<std::size_t>(inside), ' ') + "║"_cp;
  UseFullScreen();
  SetColors(b.color, b.background);
  WriteAt(b.left, b.top, "╔"_cp + bar + "╗"_cp);
  for (int row = b.top + 1; row < b.bottom; ++row) {
    // Writing the shadow cell leaves the cursor on the left edge, so the row needs no GotoXY, only
    // its colours back.
    ShadowCells(b.left - 1, row, 1);
    SetColors(b.color, b.background);
    crt::Write(middle);
  }
  ShadowCells(b.left - 1, b.bottom, 1);
  SetColors(b.color, b.background);
  crt::Write("╚"_cp + bar + "╝"_cp);
  // The shadow row stops one cell short of the frame's right edge.
  ShadowCells(b.left - 1, b.bottom + 1, b.right - b.left);
  SetColors(b.color, b.background);
  UseBox(b);
}

// Reaches one column left and one row below the box to include its shadow.
SavedCells::SavedCells(const Box& box)
    : left_(box.left - 1), top_(box.top), right_(box.right), bottom_(box.bottom + 1) {
  cells_.resize(crt::TextBlockSize(left_, top_, right_, bottom_));
  crt::GetTextBlock(left_, top_, right_, bottom_, cells_.data());
}

void SavedCells::Restore() const { crt::PutTextBlock(left_, top_, right_, bottom_, cells_.data()); }

void Alarm() {
  crt::Sound(200);
  crt::Delay(100);
  crt::NoSound();
}

}  // namespace parta::ui
