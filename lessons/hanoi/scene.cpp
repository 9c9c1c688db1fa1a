#include "scene.h"

#include <cstdio>
#include <string>

#include "layout.h"
#include "parta/cp866.h"
#include "parta/graph.h"

namespace parta::hanoi {
namespace {

constexpr int kBlack = 0, kGreen = 1, kRed = 2, kBrown = 3;

int TextRight(int x, Cp866View text) { return x + 8 * static_cast<int>(text.size()) - 1; }

void Fill(int x1, int y1, int x2, int y2, int colour) {
  graph::SetFillStyle(graph::SolidFill, colour);
  graph::Bar(x1, y1, x2, y2);
}

void Write(int x, int y, Cp866View cp866, int colour) {
  graph::SetColor(colour);
  graph::OutTextXY(x, y, cp866);
}

// A text on a bar, then the same text again two pixels left and one down
// in a second colour, over it: the raised look of the titles.
void RaisedText(int x, int y, Cp866View cp866, int colour, int shadow) {
  TextOnBar(x, y, cp866, colour, kBlack);
  Write(x - 2, y + 1, cp866, shadow);
}

Cp866Text MenuText(int item) {
  static constexpr const char* kItems[kMenuItems] = {"Д И С К И", " А В Т О ", " И Г Р А ",
                                                     "В Ы Х О Д"};
  return to_cp866(kItems[item]);
}

}  // namespace

void TextOnBar(int x, int y, Cp866View cp866, int text_colour, int background) {
  Fill(x, y - 1, TextRight(x, cp866), y + 7, background);
  Write(x, y, cp866, text_colour);
}

void DrawLabels() {
  RaisedText(2, 10, "Х А Н О Й С К А Я   Б А Ш Н Я"_cp, kRed, kBrown);
  RaisedText(2, 31, "Х О Д О В"_cp, kRed, kBrown);
  TextOnBar(47, 168, "1", kGreen, kBlack);
  TextOnBar(158, 168, "2", kGreen, kBlack);
  TextOnBar(267, 168, "3", kGreen, kBlack);
}

void DrawPeg(const Towers& towers, int peg) {
  const int left = BandLeft(peg), right = BandRight(peg);
  for (int i = 0; i < kLevels; ++i) {
    const int top = LevelTop(i), bottom = top + kLevelHeight - 1;
    const int disk = towers.at(peg, i);
    if (disk != kNoDisk) {
      const int from = PegCentre(peg) - DiskHalfWidth(disk);
      const int to = PegCentre(peg) + DiskHalfWidth(disk);
      Fill(left, top, from - 1, bottom, kBlack);
      Fill(from, top, to, bottom, DiskColour(disk));
      Fill(to + 1, top, right, bottom, kBlack);
    } else {
      Fill(left, top, RodLeft(peg) - 1, bottom, kBlack);
      Fill(RodLeft(peg), top, RodRight(peg), bottom, i >= kFirstRodLevel ? kRodColour : kBlack);
      Fill(RodRight(peg) + 1, top, right, bottom, kBlack);
    }
  }
}

void ShowCounter(std::uint16_t moves) {
  char text[8];
  std::snprintf(text, sizeof text, "%4d", static_cast<int>(moves));
  // The bar covers the shadow and a fifth digit too, so that no piece of a
  // longer count is left beside a shorter one.
  Fill(100, 30, 102 + 8 * 5 - 1, 39, kBlack);
  Write(102, 31, Cp866View::FromBytes(text), kRed);
  Write(100, 32, Cp866View::FromBytes(text), 15);
}

void DrawMenuItem(int item, bool highlighted) {
  const Cp866Text text = MenuText(item);
  const int x = 80 * item + 2, y = 186;
  Fill(x, y - 2, TextRight(x, text), y + 10, highlighted ? kRed : kGreen);
  Write(x, y, text, kBlack);
  Write(x - 2, y + 1, text, highlighted ? kGreen : kRed);
}

}  // namespace parta::hanoi
