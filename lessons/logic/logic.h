// The logic element trainer: И, ИЛИ and НЕ with their symbols, truth tables
// and circuit pictures.
#pragma once

#include "parta/program.h"

namespace parta::logic {

const parta::ProgramInfo& program();

}  // namespace parta::logic
