// The geometry workbench: construction programs typed, kept in files, printed
// and run on the graphics screen.
#pragma once

#include "parta/program.h"

namespace parta::geometry {

const parta::ProgramInfo& program();

}  // namespace parta::geometry
