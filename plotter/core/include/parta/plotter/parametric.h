// The parametric curve (X(t), Y(t)) of slots X and Y, with the auxiliary
// functions t1(t) and t2(t), over 201 samples from tmin to tmax.
#pragma once

#include <optional>

#include "parta/plotter/plot_state.h"

namespace parta::plotter {

// The parametric scale: t0 and dt, the X and Y ranges (bounds 7 to 10, or
// with variable scaling the extents found) aligned to the axes, which lie at
// column 40 + 2r and row 164 + q.
void ComputeParametricScale(PlotterCore& p);

// Sample i at t: t1 and t2 if enabled, then X and Y; validity bits and rows.
void ComputeParametricSample(PlotterCore& p, int i, double t);
// The screen point of sample i at the current scale.
void ComputeParametricPosition(PlotterCore& p, int i);

// The line from sample i - 1 to sample i (i = 1 to 200), if both points are drawn.
std::optional<Segment> ParametricSegment(const PlotterCore& p, int i);

// `PlotParametric` without the drawing; it sets `not_interrupted` first. Fixed scaling: the scale,
// sample 0, then samples 1 to 200 with `stop` asked before each; the program draws segments 1 to
// samples - 1. Variable scaling: the samples with `stop` asked before each, then the extents, the
// scale and every position; the program draws segments 1 to 200. Interrupted, slots X and Y are
// disabled.
PlotOutcome PlotParametric(PlotterCore& p, const StopPoll& stop);

// The table work of `RedrawParametric`: with variable scaling, X and Y enabled
// and not interrupted, the positions of all 201 samples again.
void RedrawParametricTables(PlotterCore& p);

}  // namespace parta::plotter
