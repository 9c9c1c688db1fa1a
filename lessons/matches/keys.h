// Keys as the lesson reads them: a whole key at a time, typed-ahead keys dropped.
#pragma once

#include <cstdint>

#include "parta/keys.h"

namespace parta::matches {

struct PressedKey {
  std::uint8_t code = 0;  // 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key

  bool Is(std::uint8_t ordinary) const { return code != 0 && code == ordinary; }
  bool IsExtended(std::uint8_t scan_code) const { return code == 0 && scan == scan_code; }
};

// Key names (ordinary codes and scan codes) are the platform's.
using namespace parta::keys;

// Empties the type-ahead buffer, then waits for one key, so that keys pressed
// while the program was busy are lost.
PressedKey ReadKeyFresh();

}  // namespace parta::matches
