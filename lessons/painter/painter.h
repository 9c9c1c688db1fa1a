// The picture editor: a keyboard-driven four-colour drawing program.
#pragma once

#include "parta/program.h"

namespace parta::painter {

const parta::ProgramInfo& program();

}  // namespace parta::painter
