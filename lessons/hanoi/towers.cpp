/*
 * Fills and reads the pegs through one rule: a level without a disk holds kNoDisk, so level 0
 * downwards is searched for the first other value.
 */
#include "towers.h"

namespace parta::hanoi {

Towers StackOnFirstPeg(int disks) {
  Towers t;
  for (int p = 0; p < kPegs; ++p)
    for (int i = 0; i < kLevels; ++i) t.set(p, i, kNoDisk);
  // Three disks put sizes 0, 1, 2 on levels 11, 12, 13.
  for (int d = 0; d < disks; ++d) t.set(0, kLevels - disks + d, d);
  return t;
}

int TopLevel(const Towers& towers, int peg) {
  int i = 0;
  while (i < kLevels && towers.at(peg, i) == kNoDisk) ++i;
  return i;
}

int TopDisk(const Towers& towers, int peg) {
  const int top = TopLevel(towers, peg);
  return top < kLevels ? towers.at(peg, top) : kNoDisk;
}

// An empty peg gives 9, above any disk size, so it needs no case of its own.
bool MayPlace(const Towers& towers, int peg, int disk) { return TopDisk(towers, peg) >= disk; }

}  // namespace parta::hanoi
