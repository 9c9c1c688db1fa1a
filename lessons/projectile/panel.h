// The parameter panel: three throw parameters and two commands, one of them
// selected.
#pragma once

#include <string>

#include "flight.h"
#include "parta/cp866.h"

namespace parta::projectile {

constexpr int kItemCount = 5;
constexpr int kClearItem = 4;
constexpr int kExitItem = 5;

// The 25 characters shown for item 1 to 5 (CP866).
Cp866Text ItemText(const ThrowParameters& p, int item);

void DrawItem(const ThrowParameters& p, int item, bool highlighted);

// The frame and the five items, none highlighted.
void DrawParameterPanel(const ThrowParameters& p);

// One step up or down within the item's range, wrapping at both ends; items
// 4 and 5 have no value and stay as they are.
void StepParameter(ThrowParameters& p, int item, int step);

}  // namespace parta::projectile
