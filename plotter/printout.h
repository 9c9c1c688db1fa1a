// The Print item: the formulas of the current system and a table of their
// values, written to the printer as CP866 lines ended by CR LF.
#pragma once

#include "state.h"

namespace parta::plotter {

void PrintFormulasAndTable(PlotterState& s);

}  // namespace parta::plotter
