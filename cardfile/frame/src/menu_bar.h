// The menu bar on row 23 with the current item's help on row 24.
#pragma once

#include <string>
#include <vector>

#include "parta/cp866.h"

namespace parta::cardfile {

struct MenuItem {
  int column = 0;
  Cp866Text text;  // at most 20 characters
  Cp866Text help;  // at most 80 characters
};

// Runs the menu until an item is confirmed and gives its number; `current`
// starts as the highlighted item and keeps the one confirmed. Right and Left
// move (wrapping around), Enter confirms, a Latin letter confirms the first
// item whose text begins with it in capitals.
int RunMenu(const std::vector<MenuItem>& items, int& current);

}  // namespace parta::cardfile
