// The bounds panel under the menu: the scaling mode of the current system in
// row 0 and its bounds as whole numbers in rows 1 to n.
#pragma once

#include "state.h"

namespace parta::plotter {

// Rows of the panel: row 0 at y = 55, row k at 55 + 9k.
inline int BoundsRowY(int row) { return 55 + 9 * row; }
constexpr int kBoundsValueX = 538;

// Bounds the system edits with its present scaling mode (rows 1 to n).
int EditableBounds(const PlotterState& s);

// Labels, the values area cleared, row 0 normal (or highlighted), the n values.
void DrawBoundsPanel(const PlotterState& s, bool row0_highlighted = false);

// The Bounds item: walks and edits the panel until Esc finds the bounds valid.
void BoundsItem(PlotterState& s);

}  // namespace parta::plotter
