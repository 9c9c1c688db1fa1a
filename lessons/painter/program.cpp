/*
 * Describes the painter to the launcher, with RunEditor as its entry.
 */
#include "editor.h"
#include "painter.h"

namespace parta::painter {

const parta::ProgramInfo& program() {
  static const parta::ProgramInfo info{"painter", "Графический редактор", &RunEditor};
  return info;
}

}  // namespace parta::painter
