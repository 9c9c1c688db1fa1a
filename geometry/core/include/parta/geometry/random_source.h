// Where "#" takes its random numbers. The core does not call the platform
// itself: the program passes its PlatformRandom() (parta/crt.h Randomize and
// RandomReal), so a session's fixed seed makes runs repeatable; tests pass
// their own sequence.
#pragma once

#include <functional>

namespace parta::geometry {

struct RandomSource {
  std::function<void()> seed;       // at the start of each run (from the clock)
  std::function<double()> uniform;  // [0, 1)
};

}  // namespace parta::geometry
