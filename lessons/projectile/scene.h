// The fixed parts of the screen: frame, title, axes with their ticks, and the
// clearing of the flight area between throws.
#pragma once

#include <string_view>

#include "parta/cp866.h"

namespace parta::projectile {

// Text over a background bar from (x, y - 1) to (x + 8 * length, y + 8).
void DrawTextOnBar(int x, int y, Cp866View cp866, int text_color, int background);

void DrawFlightScene();

// Blanks the flight area and redraws the axis and the ground line it cuts.
void ClearFlightArea();

}  // namespace parta::projectile
