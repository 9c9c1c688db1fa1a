/*
 * Draws the lesson's static picture in graphics mode and wipes the throws out of it.
 * DrawFlightScene paints everything once, while ClearFlightArea blanks the inside of the flight
 * area and repairs the lines and the arrow tip that its bars touch.
 */
#include "scene.h"

#include "flight.h"
#include "parta/cp866.h"
#include "parta/graph.h"

namespace parta::projectile {
namespace {

constexpr int kRightEnd = 610;  // where the ground line ends

void DrawAxes() {
  graph::Line(kStartColumn, 5, kStartColumn, kGroundRow);
  graph::Line(kStartColumn, kGroundRow, kRightEnd, kGroundRow);
}

}  // namespace

void DrawTextOnBar(int x, int y, Cp866View cp866, int text_color, int background) {
  // CP866 has one byte per character and the font is 8 pixels wide, so 5 characters need a
  // 40-pixel bar.
  const int width = 8 * static_cast<int>(cp866.size());
  graph::SetFillStyle(graph::SolidFill, background);
  graph::Bar(x, y - 1, x + width, y + 8);
  graph::SetColor(text_color);
  graph::OutTextXY(x, y, cp866);
}

void DrawFlightScene() {
  graph::SetColor(15);
  graph::Rectangle(15, 176, 605, 191);
  DrawTextOnBar(120, 180, "П О Л Е Т   С Н А Р Я Д А   В   В А К У У М Е"_cp, 1, 0);

  graph::SetColor(1);
  DrawAxes();
  for (int i = 0; i <= 28; ++i) graph::Line(36 + 20 * i, kGroundRow, 36 + 20 * i, 171);
  for (int i = 0; i <= 14; ++i) graph::Line(13, 158 - 10 * i, kStartColumn, 158 - 10 * i);

  graph::OutTextXY(618, 168, "x");
  graph::OutTextXY(5, 4, "y");
  graph::OutTextXY(609, 165, ">");
  graph::OutTextXY(13, 4, "^");
}

// The upper bar stops at column 414 to spare the panel, which begins at 415; the lower one stops
// at row 167, just above the ground line.
void ClearFlightArea() {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(17, 4, 414, 60);
  graph::Bar(17, 60, kRightEnd, 167);
  graph::SetColor(15);
  DrawAxes();
  graph::OutTextXY(13, 4, "^");
}

}  // namespace parta::projectile
