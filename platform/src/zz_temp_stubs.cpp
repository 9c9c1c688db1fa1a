// Temporary stand-ins until the printer and the renderer land.
#include "machine.h"

namespace parta {

void finish_printer(PrinterState&) {}

Picture render(const Frame&, bool) {
  Picture p;
  p.width = 640;
  p.height = 400;
  p.rgb.assign(640 * 400, 0);
  return p;
}

}  // namespace parta
