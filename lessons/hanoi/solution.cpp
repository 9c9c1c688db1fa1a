/*
 * Lists the solution's moves by running Solve with a callback that never stops it and one that
 * appends each move.
 */
#include "solution.h"

namespace parta::hanoi {

std::vector<Move> SolutionMoves(int n) {
  std::vector<Move> moves;
  auto always = [] { return true; };
  auto record = [&moves](int from, int to) { moves.push_back({from, to}); };
  Solve(n, 0, 2, 1, always, record);
  return moves;
}

}  // namespace parta::hanoi
