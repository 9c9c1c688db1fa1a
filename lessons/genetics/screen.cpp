/*
 * Draws parents, table and menu at fixed pixel positions, with texts going through TextOnBar and
 * pictures through DrawPicture. Each text brings its own background, so a redraw covers the old
 * one without clearing the screen.
 */
#include "screen.h"

#include <string>

#include "parta/cp866.h"
#include "parta/graph.h"
#include "pictures.h"

namespace parta::genetics {
namespace {

constexpr int kBlack = 0, kGreen = 1, kRed = 2;

Cp866Text MenuText(int item) {
  static constexpr const char* kItems[kMenuItems] = {" Сброс  ", " Работа ", " Выход  "};
  return to_cp866(kItems[item]);
}

}  // namespace

void TextOnBar(int x, int y, Cp866View cp866, int text_colour, int background) {
  // The bar comes first, or it would cover the text. At 8 pixels a character, a four-letter
  // genotype at x = 16 fills columns 16 .. 47.
  graph::SetFillStyle(graph::SolidFill, background);
  graph::Bar(x, y - 1, x + 8 * static_cast<int>(cp866.size()) - 1, y + 7);
  graph::SetColor(text_colour);
  graph::OutTextXY(x, y, cp866);
}

void DrawParent(int parent, Genotype g) {
  TextOnBar(parent == 0 ? 16 : 136, 8, Cp866Text::FromBytes(GenotypeText(g)), kGreen, kBlack);
  DrawPicture(parent == 0 ? 64 : 104, 0, LookOf(g));
}

void DrawTable(const CrossTable& table) {
  for (int i = 0; i < kSlots; ++i)
    for (int j = 0; j < kSlots; ++j) {
      const Genotype g = table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      TextOnBar(16 + 40 * j, 32 + 40 * i, Cp866Text::FromBytes(GenotypeText(g)), kGreen, kBlack);
      // Row 1, column 2 has its text at (96, 72) and its picture at (104, 80).
      DrawPicture(24 + 40 * j, 40 + 40 * i, LookOf(g));
    }
}

void DrawMenu(int current) {
  for (int i = 0; i < kMenuItems; ++i) {
    const bool on = i == current;
    TextOnBar(20 + 80 * i, 190, MenuText(i), on ? kGreen : kRed, on ? kRed : kGreen);
  }
}

}  // namespace parta::genetics
