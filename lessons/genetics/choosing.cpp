/*
 * Runs the rounds of crossing on one shared Genetics. Reset fills its table with a first cross,
 * and ChooseParents takes two offspring from that table and overwrites it with their own cross, so
 * each round breeds from the one before. Reset has to come first, since a fresh table holds only
 * zeros, which read as aabb.
 */
#include "choosing.h"

#include <utility>
#include <vector>

#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "pictures.h"
#include "screen.h"

namespace parta::genetics {

using namespace parta::keys;

void Reset(Genetics& g, int current_item) {
  g.chosen = 0;
  DrawParent(0, MakeGenotype(kDominantPair, kDominantPair));
  DrawParent(1, MakeGenotype(kRecessivePair, kRecessivePair));
  DrawMenu(current_item);
  // The hybrid gives four different gametes, AB, Ab, aB and ab, so its slots are full without
  // repeats.
  const Gametes hybrid = FillSlots(GametesOf(MakeGenotype(kMixedPair, kMixedPair)));
  g.table = Cross(hybrid, hybrid);
  DrawTable(g.table);
}

namespace {

// A tap on an offspring of the table (its 40 x 40 square) moves the marker
// there and takes it.
void DeclareOffspring(int row, int column) {
  std::vector<pointer::KeyRun> runs;
  for (int i = 0; i < kSlots; ++i)
    for (int j = 0; j < kSlots; ++j) {
      // Keys lead from the marker's present cell, first along the row, then along the column, so
      // the runs must be declared again after each move. Row 1, column 2 covers x 96 to 135 and y
      // 71 to 110.
      pointer::KeyRun run{16 + 40 * j, 31 + 40 * i, 55 + 40 * j, 70 + 40 * i,
                          pointer::Moves(column, j, kLeft, kRight)};
      const std::vector<PressedKey> down = pointer::Moves(row, i, kUp, kDown);
      run.keys.insert(run.keys.end(), down.begin(), down.end());
      run.keys.push_back({false, kEnter});
      runs.push_back(std::move(run));
    }
  pointer::Runs(runs);
}

}  // namespace

void ChooseParents(Genetics& g) {
  key_bar::Show({key_bar::kUp,
                 key_bar::kDown,
                 key_bar::kLeft,
                 key_bar::kRight,
                 {"Enter", "Enter"},
                 {"Esc", "Esc"}});
  for (;;) {
    g.chosen = 0;
    int row = 0, column = 0;
    while (g.chosen < 2) {
      ToggleMarker(MarkerX(column), MarkerY(row));
      DeclareOffspring(row, column);
      const PressedKey key = ReadWholeKey();
      // The second XOR removes the marker before anything else is drawn or the function returns.
      ToggleMarker(MarkerX(column), MarkerY(row));
      if (key.Is(kEsc)) return;
      if (key.Is(kEnter)) {
        const Genotype taken =
            g.table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        DrawParent(g.chosen, taken);
        // The marker stays put after the first pick, so a second Enter crosses an offspring with
        // itself.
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
