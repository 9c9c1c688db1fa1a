// The lesson menu: the catalogue INDEX.DAT shown as a main list and group
// lists; Enter leaves a start request and ends with exit code 1, Esc ends
// with exit code 10.
#pragma once

#include "parta/program.h"

namespace parta::menu {

const parta::ProgramInfo& program();

}  // namespace parta::menu
