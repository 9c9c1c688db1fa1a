/*
 * Switches to graphics or ends the program, so a caller that gets control back can draw at once.
 */
#include "startup.h"

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"

namespace parta::projectile {

void StartGraphics(int driver, int mode) {
  graph::InitGraph(driver, mode);
  const int result = graph::GraphResult();
  if (result == graph::grOk) return;
  crt::Write("Graphics error: " + graph::GraphErrorMsg(result));
  crt::ReadKey();
  dos::ExitProgram(1);
}

}  // namespace parta::projectile
