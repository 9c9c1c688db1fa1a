// Menu items 2, 3, 4 and 6: load, save, print and clear the program, with
// their questions and messages on row 22 of the 40-column screen.
#pragma once

#include "workbench.h"

namespace parta::geometry {

void LoadProgram(Workbench& bench);
void SaveProgram(Workbench& bench);
void PrintProgram(const Workbench& bench);
void ClearProgram(Workbench& bench);

}  // namespace parta::geometry
