// Text screen and keyboard state of one machine (crt.cpp, keyboard.cpp).
#pragma once

#include <cstdint>
#include <optional>

namespace parta {

struct TextState {
  int win_left = 1, win_top = 1, win_right = 80, win_bottom = 25;  // absolute, from 1
  std::uint8_t attr = 0x07;
  std::uint8_t start_attr = 0x07;  // NormVideo goes back to it
  std::optional<std::uint8_t> pending_scan;  // second byte of an extended key
};

}  // namespace parta
