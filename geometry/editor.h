// The full-screen editor of the construction program (80-column text mode).
#pragma once

#include "workbench.h"

namespace parta::geometry {

// Edits bench.lines until Esc. Opens at the line of the last run's error,
// if there was one; the program has at least one line when it returns.
void EditProgram(Workbench& bench);

}  // namespace parta::geometry
