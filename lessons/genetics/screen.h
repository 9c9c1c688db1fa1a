// Where things are on the screen: the two parents at the top, the cross
// table of sixteen offspring under them, the menu bar at the bottom.
#pragma once

#include <string_view>

#include "cross.h"
#include "parta/cp866.h"

namespace parta::genetics {

constexpr int kMenuItems = 3;
enum MenuItem { kResetItem, kWorkItem, kExitItem };

// Text over a bar of the background colour from (x, y - 1) to the text's
// right end and y + 7.
void TextOnBar(int x, int y, Cp866View cp866, int text_colour, int background);

// Parent 0 on the left, parent 1 on the right: its genotype and its picture.
void DrawParent(int parent, Genotype g);

// Every cell's genotype and picture.
void DrawTable(const CrossTable& table);

// The place of the selection marker beside the cell's picture.
constexpr int MarkerX(int column) { return 40 + 40 * column; }
constexpr int MarkerY(int row) { return 56 + 40 * row; }

// All items, the current one highlighted.
void DrawMenu(int current);

}  // namespace parta::genetics
