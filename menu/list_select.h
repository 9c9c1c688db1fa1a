// Choosing a row in the main list or in the group list.
#pragma once

#include <cstdint>

#include "menu_state.h"

namespace parta::menu {

// Moves the highlight with Up and Down (no wrap-around), shows the help on F1
// and opens the entry editor on Ins, until Enter or Esc, which it returns.
std::uint8_t SelectInList(MenuState& state, List list);

}  // namespace parta::menu
