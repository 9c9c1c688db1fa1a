// The projectile flight lesson: throws in vacuum drawn over a ground line.
#pragma once

#include "parta/program.h"

namespace parta::projectile {

const parta::ProgramInfo& program();

}  // namespace parta::projectile
