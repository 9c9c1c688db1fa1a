// The matches lesson: a take-away game against the computer.
#pragma once

#include "parta/program.h"

namespace parta::matches {

const parta::ProgramInfo& program();

}  // namespace parta::matches
