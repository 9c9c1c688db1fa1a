// The random source of "#" on the platform, for the runs of the program.
#pragma once

#include "parta/geometry/random_source.h"

namespace parta::geometry {

// crt::Randomize and crt::RandomReal; to be called only while the program runs.
RandomSource PlatformRandom();

}  // namespace parta::geometry
