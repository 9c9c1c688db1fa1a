// The cursor of "@": where it starts and how a key moves it. The screen side
// (remembering and restoring the pixel under it, the panel) is the program's.
#pragma once

#include "parta/geometry/objects.h"
#include "parta/keys.h"

namespace parta::geometry {

constexpr WorldPoint kPickStart{200, 200};

// One key: Home, Up, PgUp, Left, Right, End, Down, PgDn move by one world
// unit (diagonals for the corner keys); other keys leave the point. Then a
// coordinate on the window's border is moved one unit inside, so the cursor
// stays within 2 - 473 across and 3 - 433 down.
WorldPoint MovePickCursor(WorldPoint p, PressedKey key);

}  // namespace parta::geometry
