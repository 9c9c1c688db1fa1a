// Moving a disk on the screen: lift it off a peg, slide it along the top
// level to another peg, drop it there. Every step moves the disk by one pixel
// and draws only the row or column that changed; no step waits.
#pragma once

#include <cstdint>

#include "towers.h"

namespace parta::hanoi {

struct Board {
  Towers towers;
  bool lifted = false;  // a disk hovers on level 0 over current_peg
  int lifted_disk = 0;
  int current_peg = 0;
  std::uint16_t moves = 0;
};

// All disks on the first peg, nothing lifted, the counter at 0: drawn.
void ResetBoard(Board& board, int disks);

// Raises the top disk of the peg to level 0; on an empty peg the alarm
// sounds and nothing is lifted.
void LiftFrom(Board& board, int peg);
// Slides the lifted disk to another peg and drops it there; onto a smaller
// disk the alarm sounds and the disk stays hovering where it is.
void SlideTo(Board& board, int peg);
// Lowers the lifted disk onto the peg it hovers over, which counts as a move.
void DropOn(Board& board, int peg);

// Five rising sweeps of the speaker.
void Alarm();

}  // namespace parta::hanoi
