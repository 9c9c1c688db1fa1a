/*
 * Draws the coordinate system names, the work menu and the graph frame. The enum values index the
 * text tables, so both must keep the same order, and the table texts, kept in UTF-8, are converted
 * to CP866 just before drawing.
 */
#include "menus.h"

#include "parta/cp866.h"
#include "parta/graph.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

struct SystemName {
  const char* utf8;
  int x;  // on the main screen's top line
};

constexpr SystemName kSystemNames[] = {
    {" Декартова ", 156},
    {" Полярная ", 240},
    {" Параметрическая ", 320},
};

// Each text is padded to nine characters, so the highlight bars are equally wide.
constexpr const char* kMenuTexts[kMenuItemCount] = {
    " График  ", " Анализ  ", " Очистка ", " Печать  ", " Границы ",
};

const SystemName& Name(CoordinateSystem system) { return kSystemNames[static_cast<int>(system)]; }

}  // namespace

void DrawSystemName(CoordinateSystem system) {
  DrawText(kPanelX, 0, to_cp866(Name(system).utf8), true);
}

void DrawSystemChoice(CoordinateSystem selected) {
  // In order: each name's bar overlaps the start of the next one's.
  for (int i = 0; i < 3; ++i) {
    const auto system = static_cast<CoordinateSystem>(i);
    DrawText(Name(system).x, 0, to_cp866(Name(system).utf8), system == selected);
  }
}

void DrawMainTopLine(const PlotterState& s) {
  // Stops at x = 465, short of the menu column at 482.
  ClearRect(0, 0, 465, 7);
  DrawText(0, 0, " СИСТЕМА КООРДИНАТ:"_cp);
  DrawSystemChoice(s.system);
  DrawSystemName(s.system);
  for (int i = 0; i < kMenuItemCount; ++i) DrawMenuItem(i, false);
}

void DrawMenuItem(int item, bool highlighted) {
  DrawText(kPanelX, 10 + 9 * item, to_cp866(kMenuTexts[item]), highlighted);
}

// The frame lies just outside the area that ClearGraphArea clears, 40 to 442 by 11 to 164, so
// clearing leaves it standing.
void DrawGraphFrame() {
  graph::SetColor(1);
  graph::Line(38, 10, 444, 10);
  graph::Line(444, 10, 444, 165);
  graph::Line(444, 165, 38, 165);
  graph::Line(38, 165, 38, 10);
}

}  // namespace parta::plotter
