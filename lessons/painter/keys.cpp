/*
 * Reads one key, fetching a second byte when the first is 0.
 */
#include "keys.h"

#include "parta/crt.h"

namespace parta::painter {

Key read_key() {
  const std::uint8_t code = crt::ReadKey();
  if (code == 0) return Key{true, crt::ReadKey()};
  return Key{false, code};
}

}  // namespace parta::painter
