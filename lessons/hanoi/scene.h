// The still parts of the screen: the title, the labels, the pegs with their
// disks, the move counter and the menu bar.
#pragma once

#include <cstdint>
#include <string_view>

#include "parta/cp866.h"
#include "towers.h"

namespace parta::hanoi {

constexpr int kMenuItems = 4;
enum MenuItem { kDisksItem, kAutoItem, kGameItem, kExitItem };

// Text over a bar of the background colour from (x, y - 1) to the text's
// right end and y + 7.
void TextOnBar(int x, int y, Cp866View cp866, int text_colour, int background);

// The title, the word for moves and the peg labels.
void DrawLabels();

// Peg p level by level: each disk in its colour, the rod where the level is
// empty, black around them across the peg's band.
void DrawPeg(const Towers& towers, int peg);

// The count right-aligned in four places, red with a brown shadow.
void ShowCounter(std::uint16_t moves);

// One menu item in its normal look or highlighted.
void DrawMenuItem(int item, bool highlighted);

}  // namespace parta::hanoi
