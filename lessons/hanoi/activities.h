// The three activities of the menu: choosing the number of disks, the
// computer's solution and the pupil's game.
#pragma once

#include "moves.h"

namespace parta::hanoi {

struct Hanoi {
  int disks = kMostDisks;
  Board board;
};

// Up adds a disk, Down takes one away (3 .. 9), each time with a new stack,
// until Esc.
void ChooseDiskCount(Hanoi& hanoi);

// Moves the whole stack to the right peg. A key waiting between moves is
// read: Esc stops the solution after the move under way, others are dropped.
void SolveAutomatically(Hanoi& hanoi);

// Keys 1, 2 and 3 lift a disk off that peg, or carry the lifted disk there
// (the same peg puts it back); until Esc.
void PlayGame(Hanoi& hanoi);

}  // namespace parta::hanoi
