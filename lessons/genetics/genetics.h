// The genetics lesson: crosses of two genes through generation after
// generation, with the offspring's genotypes and pictures.
#pragma once

#include "parta/program.h"

namespace parta::genetics {

const parta::ProgramInfo& program();

}  // namespace parta::genetics
