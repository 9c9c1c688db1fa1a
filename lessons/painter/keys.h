// Keys as the editor reads them: an extended key is one key with its scan code.
#pragma once

#include <cstdint>

namespace parta::painter {

struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // CP866 code, or the scan code of an extended key

  bool is(std::uint8_t ordinary) const { return !extended && code == ordinary; }
};

Key read_key();

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;

// Scan codes.
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPgDn = 118;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kCtrlPgUp = 132;

}  // namespace parta::painter
