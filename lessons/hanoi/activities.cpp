/*
 * Holds the activities that work on the menu's Hanoi, whose disk count outlasts each of them while
 * the board is set up afresh. Each loops on keys until Esc, or until the solution is complete, and
 * leaves disk movement to the board functions.
 */
#include "activities.h"

#include "layout.h"
#include "parta/crt.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "solution.h"

namespace parta::hanoi {

using namespace parta::keys;

void ChooseDiskCount(Hanoi& hanoi) {
  key_bar::Show({key_bar::kUp, key_bar::kDown, {"Esc", "Esc"}});
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEsc)) return;
    if (key.IsExtended(kUp) && hanoi.disks < kMostDisks) {
      ++hanoi.disks;
      ResetBoard(hanoi.board, hanoi.disks);
    } else if (key.IsExtended(kDown) && hanoi.disks > kFewestDisks) {
      --hanoi.disks;
      ResetBoard(hanoi.board, hanoi.disks);
    }
  }
}

void SolveAutomatically(Hanoi& hanoi) {
  key_bar::Show({{"Esc", "Esc"}});
  bool stop = false;
  auto keep_going = [&stop] {
    // KeyPressed comes first because ReadWholeKey alone would wait for a key and halt the
    // solution. Once set, stop stays set, so every later call also answers no.
    if (crt::KeyPressed() && ReadWholeKey().Is(kEsc)) stop = true;
    return !stop;
  };
  Board& board = hanoi.board;
  auto move = [&board](int from, int to) {
    LiftFrom(board, from);
    SlideTo(board, to);
  };
  Solve(hanoi.disks, 0, 2, 1, keep_going, move);
}

// Esc may leave a disk hovering; the menu resets the board before the next activity. The third
// region ends at 319 because its band would run to 329, past the screen.
void PlayGame(Hanoi& hanoi) {
  Board& board = hanoi.board;
  key_bar::Show({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"Esc", "Esc"}});
  // A tap on a peg's column band stands for its key.
  pointer::Regions({{BandLeft(0), 0, BandRight(0) - 1, 199, '1'},
                    {BandLeft(1), 0, BandRight(1) - 1, 199, '2'},
                    {BandLeft(2), 0, 319, 199, '3'}});
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEsc)) {
      pointer::Clear();
      return;
    }
    // After this check '1' to '3' map to pegs 0 to 2.
    if (key.extended || key.code < '1' || key.code > '3') continue;
    const int peg = key.code - '1';
    if (!board.lifted)
      LiftFrom(board, peg);
    else if (peg != board.current_peg)
      SlideTo(board, peg);
    else
      DropOn(board, peg);
  }
}

}  // namespace parta::hanoi
