// The plotting engine on the screen: the graph area, the axes, the polar grid
// and the curves drawn from the core's screen tables.
#pragma once

#include "parta/plotter/plot_state.h"
#include "state.h"

namespace parta::plotter {

// Clears the graph area (40, 11)-(442, 164) if the core asks for it.
void ClearGraphArea(PlotterCore& p);

// Reads a waiting key between samples: true for Esc, other keys are dropped.
bool EscPressed();

// Entering the polar system: the grid circle, the polar axis and "R=".
void DrawPolarGrid(PlotterCore& p);

// Each computes a curve (the variable-scale and parametric ones stop on Esc,
// with the interruption message) and draws it.
void PlotCartesian(PlotterState& s, int function);
void PlotPolar(PlotterState& s);
void PlotParametric(PlotterState& s);

// The scene again from the tables, with no formula evaluated.
void RedrawCartesian(PlotterState& s);
void RedrawPolarScene(const PlotterState& s);  // the grid, the axis, the curve in colour 1
void DrawScaleAxes(PlotterCore& p);            // cleared if asked, then both axes
void RedrawParametric(PlotterState& s);

}  // namespace parta::plotter
