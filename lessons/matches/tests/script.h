// Key scripts for the lesson: every key read first empties the type-ahead
// buffer, so each key is preceded by poll:1 (the flush then sees no key once).
#pragma once

#include <sstream>
#include <string>

#include "parta/testing/key_scripts.h"

namespace parta::matches::testing {

// "Down snap:x Enter" -> "poll:1 Down snap:x poll:1 Enter"; names only, no quoted texts.
inline std::string Keys(const std::string& names) {
  std::istringstream in(names);
  std::string token, script;
  while (in >> token) script += (token.rfind("snap:", 0) == 0 ? "" : "poll:1 ") + token + " ";
  return script;
}

using parta::testing::Repeat;

}  // namespace parta::matches::testing
