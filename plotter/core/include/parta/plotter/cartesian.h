// Curves y = f(x) of the slots Y1 to Y3 (function 0 to 2 = slot and table row).
// The computations fill the tables and the scale; the program then clears
// the graph area if `needs_clear` is set, draws the axes at the scale's column
// and row, and joins the points with the segments given here.
#pragma once

#include <optional>

#include "parta/plotter/plot_state.h"

namespace parta::plotter {

// The pixel column of sample i: 41 + 2i.
inline int CartesianColumn(int i) { return 41 + 2 * i; }

// The Cartesian scale: the first sample and step of x, the vertical axis
// column, the Y range (from the bounds, or with variable scaling from the
// extents of the enabled functions) aligned to the horizontal axis row.
void ComputeCartesianScale(PlotterCore& p);

// Sample i of a function at x: its validity bit, row 3 := x, its value.
void ComputeCartesianSample(PlotterCore& p, int function, int i, double x);
// The screen row of sample i of a function at the current scale.
void ComputeCartesianRow(PlotterCore& p, int function, int i);

// The line from sample i - 1 to sample i (i = 1 to 200), if both points are drawn.
std::optional<Segment> CartesianSegment(const PlotterCore& p, int function, int i);

// `PlotCartesian`, without the drawing. Fixed scaling: the scale, then all
// 201 samples and rows; the program draws this function's segments. Variable
// scaling: `not_interrupted` set, the samples with `stop` asked before each
// (the sample of the pass that read Esc is still computed); interrupted, the slot is
// disabled and nothing is to be drawn; otherwise the function's extents, then
// `RedrawCartesianTables`, and the program draws every enabled function.
PlotOutcome PlotCartesian(PlotterCore& p, int function, const StopPoll& stop);

// The table work of `RedrawCartesian`: needs_clear set, the scale, and with
// variable scaling the rows of every enabled function at it.
void RedrawCartesianTables(PlotterCore& p);

}  // namespace parta::plotter
