// The row of matches at the top of the screen.
#pragma once

namespace parta::matches {

constexpr int kMaxMatches = 20;

// Positions 0 to n - 1 show a match, positions n to 19 are blank.
void DrawMatches(int n);

}  // namespace parta::matches
