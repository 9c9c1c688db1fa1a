// The plotter's main screen: the choice of the coordinate system.
#include <vector>

#include "menus.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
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

// A tap on a coordinate system's name moves the choice there (Enter on the
// chosen one); the names' bars overlap, each counts up to the next. A tap
// on the heading before them is Esc, which leaves the lesson, so a mouse
// alone can.
void DeclareSystemChoice(CoordinateSystem chosen) {
  static constexpr int kStarts[] = {156, 240, 320, 456};
  std::vector<pointer::KeyRun> runs{{0, 0, kStarts[0] - 1, 7, {{false, keys::kEsc}}}};
  const int from = static_cast<int>(chosen);
  for (int i = 0; i < 3; ++i)
    runs.push_back({kStarts[i], 0, kStarts[i + 1] - 1, 7,
                    i == from ? std::vector<PressedKey>{{false, keys::kEnter}}
                              : pointer::Moves(from, i, keys::kLeft, keys::kRight)});
  pointer::Runs(runs);
}

void RunPlotter() {
  graph::InitGraph(graph::CGA, graph::CGAHi);
  lpt::Open();
  PlotterState s;
  DrawMainTopLine(s);
  DrawGraphFrame();
  for (;;) {
    key_bar::Show({key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}, {"Esc", "Esc"}});
    DeclareSystemChoice(s.system);
    const PressedKey key = ReadWholeKey();
    pointer::Clear();  // the work screen declares its own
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
