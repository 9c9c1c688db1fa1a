// The main screen's top line and the work screen's menu.
#pragma once

#include "state.h"

namespace parta::plotter {

enum MenuItem : int { kGraphItem, kAnalysisItem, kClearItem, kPrintItem, kBoundsItem };
constexpr int kMenuItemCount = 5;
constexpr int kPanelX = 482;  // the menu column on the right

// The heading of the system and its name as the work screen shows it at (482, 0).
void DrawSystemName(CoordinateSystem system);

// The three system names, the given one highlighted.
void DrawSystemChoice(CoordinateSystem selected);

// The main screen's top line and the current system's name, with the menu
// all normal.
void DrawMainTopLine(const PlotterState& s);

void DrawMenuItem(int item, bool highlighted);

// The graph frame around the graph area, drawn once at the start.
void DrawGraphFrame();

}  // namespace parta::plotter
