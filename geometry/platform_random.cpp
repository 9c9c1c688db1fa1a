// "#" on the platform's random numbers.
#include "platform_random.h"

#include "parta/crt.h"

namespace parta::geometry {

RandomSource PlatformRandom() {
  return {[] { crt::Randomize(); }, [] { return crt::RandomReal(); }};
}

}  // namespace parta::geometry
