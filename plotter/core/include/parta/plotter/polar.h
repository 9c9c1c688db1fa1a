// The polar curve R = f(t) of slot R over 180 samples, t from 0 by 2 pi / 180,
// and the grid circle on which R = Rmax lies.
#pragma once

#include <optional>

#include "parta/plotter/plot_state.h"

namespace parta::plotter {

// Centre of the grid circle in half-columns and rows; the polar axis runs
// from pixel (242, 87) to (410, 87).
constexpr int kPolarCentreHalfColumn = 121;
constexpr int kPolarCentreRow = 87;

// `DrawPolarGrid` without the drawing: the 180 grid points (point n at 2n
// degrees on an ellipse of 85 half-columns and 68 rows) in the order they are
// computed and drawn, and rows 0 and 1 of the sample table (degrees, radians).
// Returns the point numbers in drawing order.
std::array<int, kPolarSampleCount> ComputePolarGrid(PlotterCore& p);

// `PlotPolar` without the drawing: the scale, then samples 0 to 179 with their
// points. Not interruptible.
void PlotPolar(PlotterCore& p);

// The line from point n - 1 to point n (n = 1 to 179), if both rows are drawn.
std::optional<Segment> PolarSegment(const PlotterCore& p, int n);

}  // namespace parta::plotter
