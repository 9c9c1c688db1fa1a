// Text screen, keyboard, speaker, clock and random state of one machine
// (crt.cpp, keyboard.cpp, speaker.cpp, clock.cpp, random.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <optional>

#include "parta/host.h"

namespace parta {

struct TextState {
  int win_left = 1, win_top = 1, win_right = 80, win_bottom = 25;  // absolute, from 1
  std::uint8_t attr = 0x07;
  std::uint8_t start_attr = 0x07;            // NormVideo goes back to it
  std::optional<std::uint8_t> pending_scan;  // second byte of an extended key
  // Live keys seen by KeyPressed once the script is used up; they stay
  // waiting here until ReadKey takes them.
  std::deque<Key> live_keys;
  // KeyPressed calls in a row that found neither script nor live keys; a
  // headless run that only polls would otherwise never end.
  long idle_polls = 0;
};

struct ClockState {
  std::int64_t elapsed_ms = 0;  // advanced by Delay; moves a fixed PARTA_CLOCK start
};

struct SpeakerState {
  std::ofstream log;  // PARTA_SOUND_LOG, opened at the first event
};

struct RandomState {
  std::uint64_t state = 0;  // splitmix64; 0 until Randomize
};

}  // namespace parta
