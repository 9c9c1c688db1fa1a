// What the menu keeps while it runs; made afresh for every run.
#pragma once

#include "catalogue.h"

namespace parta::menu {

enum class List { Main, Group };

struct MenuState {
  Catalogue catalogue;
  int main_row = 0;  // 0..7
  int sub_row = 0;   // 0..7; kept when the group list is left
  bool modified = false;

  Record CurrentSubEntry() { return catalogue.SubEntry(main_row, sub_row); }
  Record CurrentMainEntry() { return catalogue.MainEntry(main_row); }
};

}  // namespace parta::menu
