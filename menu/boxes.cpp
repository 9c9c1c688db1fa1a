#include "boxes.h"

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/keys.h"

namespace parta::menu {
namespace {

Cp866Text repeat(Cp866View piece, int times) {
  Cp866Text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void write_at(int x, int y, Cp866View text) {
  crt::GotoXY(x, y);
  crt::Write(text);
}

void shadow_cells(int x, int y, int count) {
  set_colors(kBlack, kBlack);
  write_at(x, y, Cp866Text(static_cast<std::size_t>(count), ' '));
}

}  // namespace

void set_colors(int color, int background) {
  crt::TextColor(color);
  crt::TextBackground(background);
}

void use_full_screen() { crt::Window(1, 1, 80, 25); }

void use_box(const Box& box) { crt::Window(box.left, box.top, box.right, box.bottom); }

void draw_box(const Box& b) {
  const int inside = b.right - b.left - 1;
  const Cp866Text bar = repeat("═"_cp, inside);
  const Cp866Text middle = "║"_cp + Cp866Text(static_cast<std::size_t>(inside), ' ') + "║"_cp;
  use_full_screen();
  set_colors(b.color, b.background);
  write_at(b.left, b.top, "╔"_cp + bar + "╗"_cp);
  for (int row = b.top + 1; row < b.bottom; ++row) {
    shadow_cells(b.left - 1, row, 1);
    set_colors(b.color, b.background);
    crt::Write(middle);
  }
  shadow_cells(b.left - 1, b.bottom, 1);
  set_colors(b.color, b.background);
  crt::Write("╚"_cp + bar + "╝"_cp);
  // The shadow row stops one cell short of the frame's right edge.
  shadow_cells(b.left - 1, b.bottom + 1, b.right - b.left);
  set_colors(b.color, b.background);
  use_box(b);
}

SavedCells::SavedCells(const Box& box)
    : left_(box.left - 1), top_(box.top), right_(box.right), bottom_(box.bottom + 1) {
  cells_.resize(crt::TextBlockSize(left_, top_, right_, bottom_));
  crt::GetTextBlock(left_, top_, right_, bottom_, cells_.data());
}

void SavedCells::restore() const { crt::PutTextBlock(left_, top_, right_, bottom_, cells_.data()); }

void alarm() {
  crt::Sound(200);
  crt::Delay(100);
  crt::NoSound();
}

void wait_any_key() { ReadWholeKey(); }

void message_box(Cp866View text) {
  const SavedCells saved(kHintLineBox);
  draw_box(kMessageBox);
  write_at(4, 2, text);
  alarm();
  wait_any_key();
  saved.restore();
}

}  // namespace parta::menu
