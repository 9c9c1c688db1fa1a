// The one-line editor of a formula row.
#pragma once

#include <string>

#include "parta/plotter/formula.h"

namespace parta::plotter {

constexpr int kFormulaRowTop = 168;  // row r at y = 168 + 8r

inline int FormulaRowY(int row) { return kFormulaRowTop + 8 * row; }

// Edits the text on formula row `row`, shown from x = 40. True when the edit
// ended with Enter; on Esc the text is left as it was (the row keeps showing
// the edited text) after the cancel message.
bool EditFormulaLine(int row, std::string& text);

}  // namespace parta::plotter
