// The row of matches at the top of the screen.
#pragma once

namespace parta::matches {

constexpr int kMaxMatches = 20;
// Position i's match: 12 x 60 pixels from (kMatchesLeft + kMatchPitch * i, kMatchesTop).
constexpr int kMatchesLeft = 40, kMatchesTop = 20, kMatchesBottom = 79, kMatchPitch = 12;

// Positions 0 to n - 1 show a match, positions n to 19 are blank.
void DrawMatches(int n);

}  // namespace parta::matches
