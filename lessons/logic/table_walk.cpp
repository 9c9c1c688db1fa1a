#include "table_walk.h"

#include "elements.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "screen.h"

namespace parta::logic {

void WalkTable(const Pictures& pictures, int element) {
  const int last = LastRow(element);
  int row = 0;
  int shown = row;  // the row whose circuit is drawn, as far as the walk knows
  key_bar::Show({key_bar::kUp, key_bar::kDown, {"Esc", "Esc"}});
  for (;;) {
    if (row != shown) {
      ShowIllustration(pictures, element, row);
      shown = row;
    }
    ShowTableRow(element, row, kSelected);
    // The table's rows, 24 pixels apart, as ShowTableRow draws them.
    pointer::Items(last + 1, row, 216, 65, 96, 9, 24);
    const PressedKey key = ReadWholeKey();
    ShowTableRow(element, row, kNormal);
    if (key.Is(keys::kEsc)) return;
    if (key.IsExtended(keys::kUp) && row > 0) --row;
    if (key.IsExtended(keys::kDown) && row < last) ++row;
  }
}

}  // namespace parta::logic
