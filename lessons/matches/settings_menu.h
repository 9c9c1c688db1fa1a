// The lesson's state, the five-item menu and the three setting editors.
#pragma once

#include <cstdint>

namespace parta::matches {

enum class Mover { Computer, Pupil };

struct GameSettings {
  std::uint8_t total = 15;     // matches at the start of a game, 5 to 20
  std::uint8_t per_move = 12;  // the most a move may take, 1 to total - 3
  Mover first = Mover::Computer;
};

struct GameState {
  int remaining = 0;  // matches left, 0 to 20
  int take = 1;       // the pupil's current take, 1 to per_move
  bool playing = false;
  int pending_step = 0;  // of the last Left or Right key: -1, 0 or +1
};

// Everything one run of the program keeps.
struct Matches {
  GameSettings settings;
  GameState game;
  int cursor = 0;  // menu item 0 to 4
};

constexpr int kTotalItem = 0, kPerMoveItem = 1, kFirstMoverItem = 2, kGameItem = 3, kExitItem = 4;
constexpr int kMenuItems = 5;

void DrawMenuItem(int item, bool selected);
void DrawMenu(const Matches& s);
// Moves the highlight to the item (any whole number, taken cyclically).
void MoveCursor(Matches& s, int item);

// What a tap on the menu stands for: on an item, the moves of the highlight
// to it (Enter on the highlighted one); on the highlighted item's value,
// Right, its next value.
void DeclareMenu(const Matches& s);

void ShowTotal(const Matches& s);
void ShowPerMove(const Matches& s);
void ShowFirstMover(const Matches& s);

void EditTotal(Matches& s, int step);
void EditPerMove(Matches& s, int step);
void ToggleFirstMover(Matches& s);

}  // namespace parta::matches
