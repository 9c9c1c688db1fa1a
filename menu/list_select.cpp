/*
 * Runs the selection loop of either list: highlight the row, read a key, remove the highlight,
 * then move, edit or return the ending key. The row lives in MenuState, so it outlasts the call,
 * and the main row decides whose sub-entries are shown.
 */
#include "list_select.h"

#include "entry_editor.h"
#include "menu_screen.h"
#include "parta/crt.h"
#include "parta/key_bar.h"
#include "parta/keys.h"

namespace parta::menu {
namespace {

using namespace parta::keys;

Record RowRecord(MenuState& s, List list, int row) {
  return list == List::Main ? s.catalogue.MainEntry(row) : s.catalogue.SubEntry(s.main_row, row);
}

}  // namespace

std::uint8_t SelectInList(MenuState& s, List list) {
  const Box& box = list == List::Main ? kMainListBox : kGroupListBox;
  int& row = list == List::Main ? s.main_row : s.sub_row;
  UseBox(box);
  for (;;) {
    SetColors(kBlue, kBlack);
    WriteListRow(row, FieldText(RowRecord(s, list, row), catalogue::kTitle));
    key_bar::Show({{"F1", "Подсказка"},
                   {"Enter", "Enter"},
                   {"Esc", "Esc"},
                   key_bar::kUp,
                   key_bar::kDown,
                   key_bar::kLeft,
                   key_bar::kRight});
    const PressedKey key = ReadWholeKey();
    // Done before the key is acted on, so that a move leaves no highlight on the old row.
    SetColors(box.color, box.background);
    WriteListRow(row, FieldText(RowRecord(s, list, row), catalogue::kTitle));
    if (key.Is(kEnter) || key.Is(kEsc)) return key.code;
    // A typed H has the same code, 72, as the scan code kUp; without this check it would move the
    // row.
    if (!key.extended) continue;
    switch (key.code) {
      case kF1:
        ShowHelp(box);
        break;
      case kUp:
        if (row > 0) {
          --row;
          if (list == List::Main) RefreshGroupList(s);
        }
        break;
      case kDown:
        if (row < kListRows - 1) {
          ++row;
          if (list == List::Main) RefreshGroupList(s);
        }
        break;
      case kIns:
        EditEntry(RowRecord(s, list, row), s.modified);
        // The list's window must be current again before the loop writes its next row.
        UseBox(box);
        break;
      default:
        break;
    }
  }
}

}  // namespace parta::menu
