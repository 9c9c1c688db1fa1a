// Menu item 5: the construction program run on the graphics screen,
// continuously or a line at a time.
#pragma once

#include "workbench.h"

namespace parta::geometry {

// Asks for step mode, runs the lines until "стоп", Esc or the first error,
// waits for a last key and returns to the 40-column text screen. An error
// is kept in bench.error_code and bench.error_line for the editor.
void RunConstruction(Workbench& bench);

}  // namespace parta::geometry
