// The workbench's main menu on the 40-column text screen.
#pragma once

namespace parta::geometry {

// Shows the seven items with `selection` highlighted; Up and Down move it
// (wrapping), Enter returns the chosen item.
int ChooseMenuItem(int selection);

}  // namespace parta::geometry
