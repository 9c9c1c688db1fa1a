// What the lesson draws: texts on bars, the element with its table and
// pictures, and the menu bar.
#pragma once

#include <string>
#include <string_view>

#include "parta/cp866.h"
#include "pictures.h"

namespace parta::logic {

// Colours: texts and menu bars as they normally are, and what stands out.
constexpr int kNormal = 1, kSelected = 2;

// The text at (x, y) in `color` over a solid bar of `background` from
// (x, y - 1) to the end of its last character.
void TextOnBar(int x, int y, Cp866View cp866, int color, int background);

void ShowTitle();
void ShowTableFrame(const Pictures& pictures);
// Clears the picture area, then the element's name, circuit for the row,
// symbol and truth table.
void ShowElement(const Pictures& pictures, int element, int row);
// Only the circuit piece, over whatever is there.
void ShowIllustration(const Pictures& pictures, int element, int row);
void ShowTableRow(int element, int row, int color);

constexpr int kTableItem = 0, kChangeItem = 1, kExitItem = 2;
constexpr int kMenuItems = 3;
Cp866Text MenuText(int item);
// Item in black on `background`: kNormal, or kSelected for the current one.
void ShowMenuItem(int item, int background);

// The screen when a picture file is missing.
void ShowMissingPicture();

}  // namespace parta::logic
