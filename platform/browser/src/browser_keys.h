// The browser's keyboard events as the platform's key presses: one table from
// KeyboardEvent.code to KeyPosition, and the typed text of a press.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "parta/key_position.h"

namespace parta::browser {

// The modifier bits the page sends with each key-down.
enum KeyFlags : unsigned {
  kShift = 1,
  kCtrl = 2,
  kLeftAlt = 4,
  kRightAlt = 8,  // AltRight held or AltGraph reported
  kCapsLock = 16,
  kNumLock = 32,
  kRepeat = 64,
  kMeta = 128,
};

struct BrowserKey {
  KeyPress press;
  std::optional<std::string> text;  // what the press types on the host layout (UTF-8)
};

KeyPosition key_position(std::string_view code);

// code and key as KeyboardEvent gives them ("KeyQ", "й"; "ArrowUp", "ArrowUp").
BrowserKey browser_key(std::string_view code, std::string_view key, unsigned flags);

}  // namespace parta::browser
