/*
 * Shows a first cross and then lets the pupil breed on from it: two offspring picked from the
 * table become parents, and their cross replaces the table for the next round. Reset comes first,
 * as it fills the table that ChooseParents picks from.
 */
#include "choosing.h"

#include "parta/keys.h"
#include "pictures.h"
#include "screen.h"

namespace parta::genetics {

using namespace parta::keys;

void Reset(Genetics& g, int current_item) {
  g.chosen = 0;
  DrawParent(0, MakeGenotype(kDominantPair, kDominantPair));
  DrawParent(1, MakeGenotype(kRecessivePair, kRecessivePair));
  DrawMenu(current_item);
  const Gametes hybrid = FillSlots(GametesOf(MakeGenotype(kMixedPair, kMixedPair)));
  g.table = Cross(hybrid, hybrid);
  DrawTable(g.table);
}

void ChooseParents(Genetics& g) {
  for (;;) {
    g.chosen = 0;
    int row = 0, column = 0;
    while (g.chosen < 2) {
      ToggleMarker(MarkerX(column), MarkerY(row));
      const PressedKey key = ReadWholeKey();
      // The second toggle removes the marker before the key is acted on, so neither a move nor Esc
      // leaves one behind.
      ToggleMarker(MarkerX(column), MarkerY(row));
      if (key.Is(kEsc)) return;
      if (key.Is(kEnter)) {
        const Genotype taken =
            g.table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        DrawParent(g.chosen, taken);
        // The index is used before it grows, so the picks go to 0 and 1.
        g.parents[static_cast<std::size_t>(g.chosen++)] = taken;
      } else if (key.IsExtended(kRight) && column < kSlots - 1) {
        ++column;
      } else if (key.IsExtended(kLeft) && column > 0) {
        --column;
      } else if (key.IsExtended(kDown) && row < kSlots - 1) {
        ++row;
      } else if (key.IsExtended(kUp) && row > 0) {
        --row;
      }
    }
    g.table = Cross(FillSlots(GametesOf(g.parents[0])), FillSlots(GametesOf(g.parents[1])));
    DrawTable(g.table);
  }
}

}  // namespace parta::genetics
