// The logic element trainer: start-up and the menu loop.
#include "elements.h"
#include "logic.h"
#include "parta/dos.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "parta/ui/graphics_start.h"
#include "pictures.h"
#include "screen.h"
#include "table_walk.h"

namespace parta::logic {
namespace {

// Waits for a key so that the message can be read before the program ends with code 1; it never
// returns, so Run continues only with both pictures loaded.
[[noreturn]] void MissingPicture() {
  ShowMissingPicture();
  ReadWholeKey();
  dos::ExitProgram(1);
}

void Run() {
  ui::StartGraphics(graph::CGAC1);
  Pictures pictures;
  if (!pictures.p1.Load("P1.PIC") || !pictures.p2.Load("P2.PIC")) MissingPicture();

  int element = kAnd;
  int item = kTableItem;
  ShowTitle();
  ShowTableFrame(pictures);
  ShowElement(pictures, element, 0);
  for (int i = 0; i < kMenuItems; ++i) ShowMenuItem(i, kNormal);

  for (;;) {
    ShowMenuItem(item, kSelected);
    key_bar::Show({key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}});
    // The menu bar's items, 80 pixels apart, as ShowMenuItem draws them.
    pointer::ItemRow(kMenuItems, item, 10, 189, 72, 9, 80);
    const PressedKey key = ReadWholeKey();
    pointer::Clear();  // the table's walk declares its own
    // The highlight is removed before the key is acted on, so the old item is already normal when
    // the loop selects the next one, and none stands out during the table walk.
    ShowMenuItem(item, kNormal);
    // The ends do not wrap: Right on the last item changes nothing.
    if (key.IsExtended(keys::kRight) && item < kMenuItems - 1) {
      ++item;
    } else if (key.IsExtended(keys::kLeft) && item > 0) {
      --item;
    } else if (key.Is(keys::kEnter)) {
      if (item == kTableItem) WalkTable(pictures, element);
      if (item == kChangeItem) {
        // Steps 0, 1, 2 and back to 0.
        element = (element + 1) % kElementCount;
        // Row 0 matches where WalkTable starts; it draws no circuit itself until the row changes.
        ShowElement(pictures, element, 0);
      }
      if (item == kExitItem) break;
    }
  }
  graph::CloseGraph();
}

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"logic", "Логический элемент", Run};
  return info;
}

}  // namespace parta::logic
