/*
 * Joins the two reads of an extended key, 0 then scan code, into one PressedKey.
 */
#include "keys.h"

#include "parta/crt.h"

namespace parta::matches {

PressedKey ReadKeyFresh() {
  while (crt::KeyPressed()) crt::ReadKey();
  PressedKey key;
  key.code = crt::ReadKey();
  if (key.code == 0) key.scan = crt::ReadKey();
  return key;
}

}  // namespace parta::matches
