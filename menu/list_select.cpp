#include "list_select.h"

#include "entry_editor.h"
#include "menu_screen.h"
#include "parta/crt.h"
#include "parta/keys.h"

namespace parta::menu {
namespace {

using namespace parta::keys;

Record row_record(MenuState& s, List list, int row) {
  return list == List::Main ? s.catalogue.main_entry(row) : s.catalogue.sub_entry(s.main_row, row);
}

}  // namespace

std::uint8_t select_in_list(MenuState& s, List list) {
  const Box& box = list == List::Main ? kMainListBox : kGroupListBox;
  int& row = list == List::Main ? s.main_row : s.sub_row;
  UseBox(box);
  for (;;) {
    SetColors(kBlue, kBlack);
    write_list_row(row, field_text(row_record(s, list, row), catalogue::kTitle));
    const PressedKey key = ReadWholeKey();
    SetColors(box.color, box.background);
    write_list_row(row, field_text(row_record(s, list, row), catalogue::kTitle));
    if (key.Is(kEnter) || key.Is(kEsc)) return key.code;
    if (!key.extended) continue;
    switch (key.code) {
      case kF1:
        show_help(box);
        break;
      case kUp:
        if (row > 0) {
          --row;
          if (list == List::Main) refresh_group_list(s);
        }
        break;
      case kDown:
        if (row < kListRows - 1) {
          ++row;
          if (list == List::Main) refresh_group_list(s);
        }
        break;
      case kIns:
        edit_entry(row_record(s, list, row), s.modified);
        UseBox(box);
        break;
      default:
        break;
    }
  }
}

}  // namespace parta::menu
