#include "keyboard/pointer_keys.h"
#include "parta/crt.h"
#include "parta/keys.h"

namespace parta {

PressedKey ReadWholeKey() {
  const std::uint8_t code = crt::ReadKey();
  if (code == 0) return PressedKey{true, crt::ReadKey()};
  return PressedKey{false, code};
}

PressedKey ReadFreshKey() {
  // The rest of a gesture's keys is one press with its first.
  while (crt::KeyPressed() && !gesture_key_next()) crt::ReadKey();
  return ReadWholeKey();
}

}  // namespace parta
