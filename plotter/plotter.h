// The function plotter: formulas plotted in Cartesian, polar or parametric
// coordinates, walked with a cursor and printed as value tables.
#pragma once

#include "parta/program.h"

namespace parta::plotter {

const parta::ProgramInfo& program();

}  // namespace parta::plotter
