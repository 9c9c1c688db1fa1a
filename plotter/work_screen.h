// The work screen of one coordinate system: its menu, the formula rows, the
// Graph item and the F1-F3 shortcuts of the Cartesian system.
#pragma once

#include "state.h"

namespace parta::plotter {

// Runs the work screen of s.system until Esc; back on the main screen after.
void WorkScreen(PlotterState& s);

void GraphItem(PlotterState& s);
void QuickPlot(PlotterState& s, int row);

// Each formula row: its marker (enabled or not), label, "=" and text.
void DrawFormulaRows(const PlotterState& s);

}  // namespace parta::plotter
