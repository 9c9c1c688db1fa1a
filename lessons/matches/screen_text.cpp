/*
 * Fills a background bar before each text is drawn, so that old characters do not show through; a
 * message clears its whole line, whatever its own length.
 */
#include "screen_text.h"

#include <cstdio>

#include "parta/graph.h"

namespace parta::matches {
namespace {

// These 300 pixels hold 37 whole characters and stay inside the border's inner frame.
constexpr int kLineLeft = 10, kLineRight = 309;

void ClearLine(int y) {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(kLineLeft, y, kLineRight, y + 7);
}

}  // namespace

void DrawField(int x, int y, Cp866View cp866, bool selected) {
  graph::SetFillStyle(graph::SolidFill, selected ? kSelectedBackground : kNormalBackground);
  // The bar reaches one column past the text: two digits at 104 fill 104 to 119, the bar ends at
  // 120.
  graph::Bar(x, y, x + 8 * static_cast<int>(cp866.size()), y + 7);
  graph::SetColor(selected ? kSelectedText : kNormalText);
  graph::OutTextXY(x, y, cp866);
}

Cp866Text TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", n);
  return Cp866Text::FromBytes(text);
}

void ShowMessage(int y, Cp866View cp866) {
  ClearLine(y);
  graph::SetColor(kNormalText);
  graph::OutTextXY(kLineLeft, y, cp866);
}

void ClearMessages() {
  ClearLine(kComputerLine);
  ClearLine(kPupilLine);
}

}  // namespace parta::matches
