// The window's clocks: blinking, the frame rate and the period-PC pace.
#pragma once

#include <chrono>
#include <optional>

namespace parta::window {

using Clock = std::chrono::steady_clock;

// Blinking characters and the cursor change phase this often.
inline constexpr std::chrono::milliseconds kBlinkPhase{267};
// At most about 60 pictures a second.
inline constexpr std::chrono::microseconds kFrameInterval{16'667};

// The blink phase at a time since the start (on first), and when it next changes.
bool blink_on(Clock::duration since_start);
Clock::duration next_blink_edge(Clock::duration since_start);

// Slows work down to the speed of a period PC: each cost unit (a pixel drawn,
// a cell written, a keyboard poll) takes 1 / kUnitsPerSecond of a second at
// factor 1, factor times that in general; factor 0 does not slow down.
class Pacer {
 public:
  static constexpr double kUnitsPerSecond = 150'000;
  static constexpr std::chrono::microseconds kSlice = kFrameInterval;

  explicit Pacer(double factor) : seconds_per_unit_(factor / kUnitsPerSecond) {}

  // Work of the given cost was done by now. When a slice's worth has built
  // up, returns the time to sleep until (it may be past already).
  std::optional<Clock::time_point> add(long cost, Clock::time_point now);
  // Real time went by without work (waiting for a key, a delay): the next
  // slice starts now instead of racing to catch up.
  void restart(Clock::time_point now);

 private:
  double seconds_per_unit_;
  bool started_ = false;
  Clock::time_point slice_start_{};
  double owed_ = 0;  // seconds of work since slice_start_
};

}  // namespace parta::window
