// The menu screen: the "░" background, the hint line and the two lists.
#pragma once

#include <string_view>

#include "boxes.h"
#include "menu_state.h"

namespace parta::menu {

constexpr int kListRows = 8;
constexpr int kRowWidth = 31;

void DrawMenuScreen(MenuState& state);
// Rewrites the group list for the current main entry; the main list box is
// the window afterwards.
void RefreshGroupList(MenuState& state);
// Row 0..7 of a list box (the window): blanks over the row, then the title.
void WriteListRow(int row, std::string_view title);
// The key help in the group list box; then the box of the given list is the window.
void ShowHelp(const Box& list_box);

}  // namespace parta::menu
