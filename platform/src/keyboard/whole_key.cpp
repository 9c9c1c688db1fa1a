/*
 * Joins the two ReadKey results of an extended key into one value, optionally discarding waiting
 * keys first.
 */
#include "parta/crt.h"
#include "parta/keys.h"

namespace parta {

PressedKey ReadWholeKey() {
  const std::uint8_t code = crt::ReadKey();
  if (code == 0) return PressedKey{true, crt::ReadKey()};
  return PressedKey{false, code};
}

PressedKey ReadFreshKey() {
  while (crt::KeyPressed()) crt::ReadKey();
  return ReadWholeKey();
}

}  // namespace parta
