// Leaving the menu: writing the catalogue back, starting an entry, ending.
#pragma once

#include "menu_state.h"

namespace parta::menu {

// Writes the catalogue when it was modified; on failure the message box
// tells so and the flag stays set, so the next save tries again.
void SaveIfModified(MenuState& state);

// Makes the entry's drive and directory current, leaves its file name as the
// start request at 0000:0510 and ends the program with exit code 1. Returns
// only when the path cannot be made current, with "Путь не найден" written on
// the cleared screen.
void StartEntry(MenuState& state, Record entry);

// Esc in the main list: exit code 10, no start request.
[[noreturn]] void EndMenu(MenuState& state);

}  // namespace parta::menu
