// The Analysis item: a cursor walks the drawn curves sample by sample and
// shows the values from the tables in a box under the menu.
#pragma once

#include "state.h"

namespace parta::plotter {

void AnalyseCurves(PlotterState& s);

}  // namespace parta::plotter
