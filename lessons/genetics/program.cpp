// The genetics lesson: start-up and the menu.
#include "choosing.h"
#include "genetics.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "parta/ui/graphics_start.h"
#include "screen.h"

namespace parta::genetics {
namespace {

using namespace parta::keys;

void Run() {
  ui::StartGraphics(graph::CGAC2);
  Genetics g;
  int item = kResetItem;
  Reset(g, item);
  for (;;) {
    key_bar::Show({key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}});
    // The menu bar of 64-pixel items, 80 apart, as DrawMenu draws them.
    pointer::ItemRow(kMenuItems, item, 20, 189, 64, 9, 80);
    const PressedKey key = ReadWholeKey();
    pointer::Clear();  // the choice of parents declares its own
    if (key.IsExtended(kRight) && item < kMenuItems - 1) {
      DrawMenu(++item);
    } else if (key.IsExtended(kLeft) && item > 0) {
      DrawMenu(--item);
    } else if (key.Is(kEnter)) {
      if (item == kResetItem) Reset(g, item);
      if (item == kWorkItem) ChooseParents(g);
      if (item == kExitItem) break;
    }
  }
  graph::CloseGraph();
}

}  // namespace

const ProgramInfo& program() {
  // Built on the first call; later calls return the same object.
  static const ProgramInfo info{"genetics", "Генетика", Run};
  return info;
}

}  // namespace parta::genetics
