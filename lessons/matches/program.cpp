// The matches lesson: start-up and the settings menu loop.
#include "game.h"
#include "matches.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "picture.h"
#include "settings_menu.h"

namespace parta::matches {

using namespace parta::keys;
namespace {

void DrawBorder() {
  graph::SetColor(3);
  graph::Rectangle(0, 0, 319, 199);
  graph::Rectangle(1, 1, 318, 198);
  graph::Rectangle(3, 3, 316, 196);
  graph::Rectangle(4, 4, 315, 195);
}

// The total and per-move editors run their own key loops and return only when the pupil leaves
// them, possibly with the cursor on another item. The first mover has just two values, so either
// direction toggles it.
void StepSetting(Matches& s, int step) {
  s.game.pending_step = step;
  switch (s.cursor) {
    case kTotalItem:
      EditTotal(s, step);
      break;
    case kPerMoveItem:
      EditPerMove(s, step);
      break;
    case kFirstMoverItem:
      ToggleFirstMover(s);
      break;
    default:
      break;
  }
}

void Run() {
  graph::InitGraph(graph::CGA, graph::CGAC0);
  DrawBorder();

  Matches s;  // 15 matches, 12 a move, cursor on the first item
  DrawMatches(s.settings.total);
  // Seeds the generator before its first use, which picks the side that starts; the computer's
  // random takes draw on it later.
  crt::Randomize();
  s.settings.first = crt::Random(2) == 0 ? Mover::Computer : Mover::Pupil;
  ShowTotal(s);
  ShowPerMove(s);
  ShowFirstMover(s);
  DrawMenu(s);

  for (;;) {
    // Shown again on every turn, since a game puts up its own key bar with Esc in it.
    key_bar::Show(
        {key_bar::kUp, key_bar::kDown, key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}});
    DeclareMenu(s);
    const PressedKey key = ReadFreshKey();
    pointer::Clear();  // the game and the setting editors declare their own
    if (key.IsExtended(kUp)) {
      // May pass -1 from the first item; MoveCursor wraps it to the last.
      MoveCursor(s, s.cursor - 1);
    } else if (key.IsExtended(kDown)) {
      MoveCursor(s, s.cursor + 1);
    } else if (key.IsExtended(kLeft)) {
      StepSetting(s, -1);
    } else if (key.IsExtended(kRight)) {
      StepSetting(s, +1);
    } else if (key.Is(kEnter)) {
      // None of these actions moves the cursor, so at most one of the three conditions holds for a
      // key press. On the two number items Enter does nothing.
      if (s.cursor == kFirstMoverItem) ToggleFirstMover(s);
      if (s.cursor == kGameItem) PlayGame(s);
      if (s.cursor == kExitItem) break;
    }
  }
  graph::CloseGraph();
}

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"matches", "Спички", Run};
  return info;
}

}  // namespace parta::matches
