// Walking the rows of the truth table with the circuit of the current row.
#pragma once

#include "pictures.h"

namespace parta::logic {

// Up and Down move between the rows, Esc goes back. The picture on the
// screen stays until the row first changes.
void WalkTable(const Pictures& pictures, int element);

}  // namespace parta::logic
