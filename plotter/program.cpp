// The plotter's main screen: the choice of the coordinate system.
#include "menus.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/keys.h"
#include "parta/printer.h"
#include "plotter.h"
#include "state.h"
#include "work_screen.h"

namespace parta::plotter {
namespace {

// Adding 3 keeps the remainder from going negative: system 0 with step -1 gives (0 - 1 + 3) % 3 =
// 2.
CoordinateSystem Cycled(CoordinateSystem system, int step) {
  return static_cast<CoordinateSystem>((static_cast<int>(system) + step + 3) % 3);
}

void RunPlotter() {
  graph::InitGraph(graph::CGA, graph::CGAHi);
  lpt::Open();
  // Lives across visits to the work screen, so formulas and bounds survive a return to this screen
  // until Esc ends the run.
  PlotterState s;
  DrawMainTopLine(s);
  DrawGraphFrame();
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.IsExtended(keys::kLeft) || key.IsExtended(keys::kRight)) {
      s.system = Cycled(s.system, key.code == keys::kLeft ? -1 : 1);
      DrawSystemChoice(s.system);
    } else if (key.Is(keys::kEnter)) {
      WorkScreen(s);
    } else if (key.Is(keys::kEsc)) {
      break;
    }
  }
  lpt::Close();
  crt::TextMode(crt::C80);
}

}  // namespace

// The static is built on the first call, and the returned reference stays valid afterwards.
const ProgramInfo& program() {
  static const ProgramInfo info{"plotter", "Графики функций", RunPlotter};
  return info;
}

}  // namespace parta::plotter
