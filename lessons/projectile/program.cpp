// The projectile lesson's one screen and its panel loop.
#include <cstdint>

#include "flight.h"
#include "panel.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "projectile.h"
#include "scene.h"
#include "startup.h"

namespace parta::projectile {
namespace {

// Only the code is compared: the plain letters H, K, M and P have the codes
// of the scan codes kUp, kLeft, kRight and kDown and act alike.
using namespace parta::keys;

// The key's code: the scan code of an extended key, else the character code.
int ReadCode() { return ReadWholeKey().code; }

void Run() {
  StartGraphics(graph::CGA, graph::CGAHi);
  graph::SetTextStyle(graph::DefaultFont, graph::HorizDir, 0);
  graph::SetTextJustify(graph::LeftText, graph::TopText);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);

  ThrowParameters params;
  FlightState flight;
  int selected = 1;
  DrawFlightScene();
  DrawParameterPanel(params);

  key_bar::Show({key_bar::kUp,
                 key_bar::kDown,
                 key_bar::kLeft,
                 key_bar::kRight,
                 {"Enter", "Enter"},
                 {"Esc", "Esc"}});
  for (bool running = true; running;) {
    DrawItem(params, selected, true);
    // The panel's rows of 25 characters, 10 pixels apart, as DrawItem draws them.
    pointer::Items(kItemCount, selected - 1, 425, 4, 200, 10, 10);
    const int code = ReadCode();
    pointer::Clear();  // nothing to tap during a throw
    DrawItem(params, selected, false);
    switch (code) {
      case kEsc:
        running = false;
        break;
      case kDown:
        selected = selected % kItemCount + 1;
        break;
      case kUp:
        selected = (selected + kItemCount - 2) % kItemCount + 1;
        break;
      case kLeft:
        StepParameter(params, selected, -1);
        break;
      case kRight:
        StepParameter(params, selected, +1);
        break;
      case kEnter:
        if (selected == kClearItem) {
          ClearFlightArea();
        } else if (selected == kExitItem) {
          running = false;
        } else {
          SimulateThrow(params, flight);
        }
        break;
      default:
        break;
    }
  }
  graph::CloseGraph();
  graph::RestoreCrtMode();
}

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"projectile", "Полёт снаряда", Run};
  return info;
}

}  // namespace parta::projectile
