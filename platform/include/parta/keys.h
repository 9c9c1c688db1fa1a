// Names of the key codes ReadKey delivers. An ordinary key is its CP866
// code; an extended key is 0 followed by a scan code, so the two groups
// below are different value spaces (kEsc and kCtrlRight share no meaning).
#pragma once

#include <cstdint>

namespace parta::keys {

// Ordinary keys.
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;

// Scan codes of extended keys (F2..F10 follow F1; Ctrl+F2 is 95, Alt+F1 104).
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kCtrlF2 = 95;
constexpr std::uint8_t kAltF1 = 104;
constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPgDn = 118;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kCtrlPgUp = 132;

}  // namespace parta::keys

namespace parta {

// One key as a program reacts to it: an ordinary key with its CP866 code, or
// an extended key with its scan code (ReadKey's 0 and the code after it).
struct PressedKey {
  bool extended = false;
  std::uint8_t code = 0;  // CP866 code, or the scan code of an extended key

  bool Is(std::uint8_t ordinary) const { return !extended && code == ordinary; }
  bool IsExtended(std::uint8_t scan) const { return extended && code == scan; }
  constexpr bool operator==(const PressedKey&) const = default;
};

// Waits for one whole key: reads the scan code that follows a 0.
PressedKey ReadWholeKey();
// The same after emptying the type-ahead buffer, so that keys pressed while
// the program was busy are lost.
PressedKey ReadFreshKey();

}  // namespace parta
