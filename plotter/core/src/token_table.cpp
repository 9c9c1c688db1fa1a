/*
 * Lists token spellings by position, so moving or inserting an entry changes the index of those
 * after it.
 */
#include "parta/plotter/tokens.h"

namespace parta::plotter {

const std::array<std::string_view, 28> TokenTable = {
    "",    "(",      ")",   "^",   "*",  "/",   "+",    "-",   "div", "mod",
    "abs", "arctan", "cos", "exp", "ln", "sin", "sqrt", "sqr", "tg",  "ctg",
    "rnd", "pi",     "x",   "y1",  "y2", "t1",  "t2",   "t",
};

}  // namespace parta::plotter
