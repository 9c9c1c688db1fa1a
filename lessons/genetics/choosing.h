// The pupil picks two offspring of the table as the parents of a new cross.
#pragma once

#include <array>

#include "cross.h"

namespace parta::genetics {

struct Genetics {
  CrossTable table{};
  int chosen = 0;  // parents picked so far in this round
  std::array<Genotype, 2> parents{};
};

// The first pair of parents: AABB and aabb at the top, the table of two
// hybrids AaBb under them, the menu with `current_item` highlighted.
void Reset(Genetics& g, int current_item);

// Arrows move the marker over the table, Enter takes the marked offspring as
// the next parent; after two, their cross fills the table and a new round
// begins. Esc ends, keeping whatever was chosen.
void ChooseParents(Genetics& g);

}  // namespace parta::genetics
