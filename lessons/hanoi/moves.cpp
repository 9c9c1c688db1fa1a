/*
 * Animates a move as lift, slide and drop, and keeps the Board in step with the screen. LiftFrom
 * takes the disk out of towers and holds it in lifted_disk and current_peg; SlideTo carries it
 * across and ends in DropOn, which puts it back into towers and counts the move. SlideTo and
 * DropOn do not look at the lifted flag, so a successful LiftFrom must come first.
 */
#include "moves.h"

#include "layout.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "scene.h"

namespace parta::hanoi {
namespace {

void Fill(int x1, int y1, int x2, int y2, int colour) {
  graph::SetFillStyle(graph::SolidFill, colour);
  graph::Bar(x1, y1, x2, y2);
}

// The row y of a peg's band once the disk has left it: black, with the rod
// where the rod is drawn.
void ClearRow(int peg, int y) {
  Fill(BandLeft(peg), y, BandRight(peg), y, 0);
  if (IsRodRow(y)) Fill(RodLeft(peg), y, RodRight(peg), y, kRodColour);
}

void DiskRow(int left, int right, int y, int disk) { Fill(left, y, right, y, DiskColour(disk)); }

}  // namespace

void ResetBoard(Board& board, int disks) {
  board.moves = 0;
  board.towers = StackOnFirstPeg(disks);
  for (int p = 0; p < kPegs; ++p) DrawPeg(board.towers, p);
  board.lifted = false;
  ShowCounter(board.moves);
}

void LiftFrom(Board& board, int peg) {
  const int level = TopLevel(board.towers, peg);
  if (level == kLevels) {
    Alarm();
    return;
  }
  const int disk = board.towers.at(peg, level);
  board.towers.set(peg, level, kNoDisk);
  const int left = PegCentre(peg) - DiskHalfWidth(disk);
  const int right = PegCentre(peg) + DiskHalfWidth(disk);
  // From level 5, top runs from 90 down to 51, which is 40 steps: each blanks the disk's lowest
  // row, top + 7, and paints a new one at top - 1, so the disk stays eight rows high.
  for (int top = LevelTop(level); top > LevelTop(0); --top) {
    ClearRow(peg, top + kLevelHeight - 1);
    DiskRow(left, right, top - 1, disk);
  }
  board.lifted = true;
  board.lifted_disk = disk;
  board.current_peg = peg;
}

void SlideTo(Board& board, int peg) {
  const int disk = board.lifted_disk;
  // A refusal comes before any change to the board, so the disk is still lifted and another peg
  // can be tried.
  if (!MayPlace(board.towers, peg, disk)) {
    Alarm();
    return;
  }
  const int top = LevelTop(0), bottom = top + kLevelHeight - 1;
  int left = PegCentre(board.current_peg) - DiskHalfWidth(disk);
  int right = PegCentre(board.current_peg) + DiskHalfWidth(disk);
  const int step = peg > board.current_peg ? 1 : -1;
  // x only counts the pixels: 110 to a neighbouring peg, 220 across two. For the peg the disk
  // already hovers over, the loop does not run and the disk simply drops back, which still counts
  // as a move.
  for (int x = BandLeft(board.current_peg); x != BandLeft(peg); x += step) {
    if (step > 0) {
      Fill(left, top, left, bottom, 0);
      Fill(right + 1, top, right + 1, bottom, DiskColour(disk));
    } else {
      Fill(right, top, right, bottom, 0);
      Fill(left - 1, top, left - 1, bottom, DiskColour(disk));
    }
    left += step;
    right += step;
  }
  board.current_peg = peg;
  DropOn(board, peg);
}

void DropOn(Board& board, int peg) {
  const int disk = board.lifted_disk;
  // An empty peg gives kLevels, 14, so the disk lands on level 13: the loop then runs from 50 to
  // 153, 104 steps.
  const int level = TopLevel(board.towers, peg) - 1;
  const int left = PegCentre(peg) - DiskHalfWidth(disk);
  const int right = PegCentre(peg) + DiskHalfWidth(disk);
  for (int top = LevelTop(0); top < LevelTop(level); ++top) {
    ClearRow(peg, top);
    DiskRow(left, right, top + kLevelHeight, disk);
  }
  board.towers.set(peg, level, disk);
  board.lifted = false;
  ++board.moves;
  ShowCounter(board.moves);
}

void Alarm() {
  // Each sweep has 100 pitches, so Sound is called 500 times but NoSound just once, at the very
  // end.
  for (int sweep = 0; sweep < 5; ++sweep)
    for (int hz = 120; hz <= 219; ++hz) {
      crt::Sound(hz);
      crt::Delay(4);
    }
  crt::NoSound();
}

}  // namespace parta::hanoi
