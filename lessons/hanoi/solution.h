// The recursive solution of the puzzle, apart from the screen: the program
// animates its moves and stops it on Esc; the tests read it as a move list.
#pragma once

#include <vector>

namespace parta::hanoi {

struct Move {
  int from = 0, to = 0;
  bool operator==(const Move&) const = default;
};

// Moves n disks from source to target over spare. keep_going() is asked at
// the start of every call, the empty ones (n = 0) included; once it says no,
// no further move is made and every level returns at once. make_move(from,
// to) makes one move. Returns false when stopped.
template <class KeepGoing, class MakeMove>
bool Solve(int n, int source, int target, int spare, KeepGoing& keep_going, MakeMove& make_move) {
  if (!keep_going()) return false;
  if (n == 0) return true;
  if (!Solve(n - 1, source, spare, target, keep_going, make_move)) return false;
  make_move(source, target);
  return Solve(n - 1, spare, target, source, keep_going, make_move);
}

// The whole solution for n disks from peg 0 to peg 2.
std::vector<Move> SolutionMoves(int n);

}  // namespace parta::hanoi
