// The plotter's whole state for one run: the screen-free core (formulas,
// bounds, tables) and what the screens add to it.
#pragma once

#include <optional>

#include "parta/plotter/plot_state.h"

namespace parta::plotter {

struct PlotterState {
  PlotterCore core;
  CoordinateSystem system = CoordinateSystem::Cartesian;
  // None at the start, so the first work screen counts as a change of system.
  std::optional<CoordinateSystem> previous;
  int menu_cursor = 0;
  int row_cursor = 0;          // kept between uses of the Graph item
  bool edit_accepted = false;  // the last edit ended with Enter
  int curve_color = 2;         // parametric curves: 2 when plotted, 1 under the cursor
};

// Formula rows of a system: Cartesian Y1-Y3, polar R, parametric t1, t2, X, Y.
inline int RowCount(CoordinateSystem system) {
  switch (system) {
    case CoordinateSystem::Cartesian:
      return 3;
    case CoordinateSystem::Polar:
      return 1;
    case CoordinateSystem::Parametric:
      return 4;
  }
  return 1;
}

inline int RowSlot(CoordinateSystem system, int row) {
  switch (system) {
    case CoordinateSystem::Cartesian:
      return kSlotY1 + row;
    case CoordinateSystem::Polar:
      return kSlotR;
    case CoordinateSystem::Parametric:
      return kSlotT1 + row;
  }
  return kSlotY1;
}

}  // namespace parta::plotter
