// Temporary stand-in until the renderer lands.
#include "parta/frame.h"

namespace parta {

Picture render(const Frame&, bool) {
  Picture p;
  p.width = 640;
  p.height = 400;
  p.rgb.assign(640 * 400, 0);
  return p;
}

}  // namespace parta
