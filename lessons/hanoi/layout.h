// Where the pegs, levels and disks are on the 320 x 200 screen, and their colours.
#pragma once

#include "towers.h"

namespace parta::hanoi {

constexpr int kBandWidth = 110;    // each peg owns a column band of the screen
constexpr int kTopRow = 50;        // level 0 starts here
constexpr int kLevelHeight = 8;    // pixel rows of a level
constexpr int kFirstRodLevel = 4;  // above this level the rod is not drawn
constexpr int kRodColour = 15;     // drawn as the mode's largest colour, 3

constexpr int BandLeft(int peg) { return kBandWidth * peg; }
constexpr int BandRight(int peg) { return BandLeft(peg) + kBandWidth; }
constexpr int PegCentre(int peg) { return BandLeft(peg) + 50; }
constexpr int LevelTop(int level) { return kTopRow + kLevelHeight * level; }

// A disk of size s reaches 5 (s + 1) pixels either side of its peg's centre.
constexpr int DiskHalfWidth(int disk) { return 5 * (disk + 1); }
constexpr int DiskColour(int disk) { return disk % 3 + 1; }

// The rod is three pixels wide around the centre, on levels 4 .. 13.
constexpr int RodLeft(int peg) { return PegCentre(peg) - 1; }
constexpr int RodRight(int peg) { return PegCentre(peg) + 1; }
constexpr bool IsRodRow(int y) { return y >= LevelTop(kFirstRodLevel) && y < LevelTop(kLevels); }

}  // namespace parta::hanoi
