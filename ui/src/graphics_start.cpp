/*
 * Asks for a CGA mode and reads the result once, using it for both the check and the failure
 * message.
 */
#include "parta/ui/graphics_start.h"

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"

namespace parta::ui {

void StartGraphics(int mode) {
  graph::InitGraph(graph::CGA, mode);
  const int result = graph::GraphResult();
  if (result == graph::grOk) return;
  crt::WriteLn(" Graphics System Error: "_cp + graph::GraphErrorMsg(result));
  dos::ExitProgram(1);
}

}  // namespace parta::ui
