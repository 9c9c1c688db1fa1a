#include "editor.h"
#include "painter.h"

namespace parta::painter {

const parta::ProgramInfo& program() {
  static const parta::ProgramInfo info{"painter", "Графический редактор", &run_editor};
  return info;
}

}  // namespace parta::painter
