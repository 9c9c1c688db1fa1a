// Keys as the editor reads them: an extended key is one key with its scan code.
#pragma once

#include <cstdint>

#include "parta/keys.h"

namespace parta::painter {

struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // CP866 code, or the scan code of an extended key

  bool is(std::uint8_t ordinary) const { return !extended && code == ordinary; }
};

Key read_key();

// Key names (ordinary codes and scan codes) are the platform's.
using namespace parta::keys;

}  // namespace parta::painter
