/*
 * Switches to the CGA mode and returns only if GraphResult is grOk, so callers need no check of
 * their own.
 */
#include "graphics_start.h"

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"

namespace parta::logic {

void StartGraphics(int mode) {
  graph::InitGraph(graph::CGA, mode);
  const int error = graph::GraphResult();
  if (error == graph::grOk) return;
  crt::Write(" Graphics System Error: " + graph::GraphErrorMsg(error) + "\n");
  dos::ExitProgram(1);
}

}  // namespace parta::logic
