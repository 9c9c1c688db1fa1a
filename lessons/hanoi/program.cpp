// The Tower of Hanoi lesson: start-up and the menu bar.
#include "activities.h"
#include "hanoi.h"
#include "parta/dos.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "parta/ui/graphics_start.h"
#include "scene.h"

namespace parta::hanoi {
namespace {

using namespace parta::keys;

// Keeps one Hanoi for the whole session, so a disk count chosen in one activity holds for the
// next. The loop is left only through the exit item.
void Run() {
  ui::StartGraphics(graph::CGAC2);
  DrawLabels();
  Hanoi hanoi;
  ResetBoard(hanoi.board, hanoi.disks);
  for (int i = 0; i < kMenuItems; ++i) DrawMenuItem(i, false);

  int item = kDisksItem;
  for (;;) {
    DrawMenuItem(item, true);
    key_bar::Show({key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}});
    // The bar of 72-pixel items, 80 apart, as DrawMenuItem draws them.
    pointer::ItemRow(kMenuItems, item, 2, 184, 72, 13, 80);
    const PressedKey key = ReadWholeKey();
    pointer::Clear();  // the game declares its own
    // The highlight goes while item still names the old entry; after the change below, the wrong
    // one would be redrawn.
    DrawMenuItem(item, false);
    if (key.IsExtended(kRight)) {
      item = (item + 1) % kMenuItems;
    } else if (key.IsExtended(kLeft)) {
      // Adding kMenuItems first keeps the remainder from going negative: from item 0 it gives the
      // last item, not -1.
      item = (item + kMenuItems - 1) % kMenuItems;
    } else if (key.Is(kEnter)) {
      if (item == kExitItem) {
        graph::CloseGraph();
        dos::ExitProgram(1);
      }
      // Clears a half-played game or a disk left hovering, as the solution needs the full stack on
      // the first peg.
      ResetBoard(hanoi.board, hanoi.disks);
      if (item == kDisksItem) ChooseDiskCount(hanoi);
      if (item == kAutoItem) SolveAutomatically(hanoi);
      if (item == kGameItem) PlayGame(hanoi);
    }
  }
}

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"hanoi", "Ханойская башня", Run};
  return info;
}

}  // namespace parta::hanoi
