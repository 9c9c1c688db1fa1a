#include "timing.h"

namespace parta::window {

bool blink_on(Clock::duration since_start) { return (since_start / kBlinkPhase) % 2 == 0; }

Clock::duration next_blink_edge(Clock::duration since_start) {
  return (since_start / kBlinkPhase + 1) * kBlinkPhase;
}

std::optional<Clock::time_point> Pacer::add(long cost, Clock::time_point now) {
  if (seconds_per_unit_ <= 0 || cost <= 0) return std::nullopt;
  if (!started_) restart(now);
  owed_ += static_cast<double>(cost) * seconds_per_unit_;
  if (owed_ < std::chrono::duration<double>(kSlice).count()) return std::nullopt;
  const auto due = slice_start_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(owed_));
  owed_ = 0;
  // Running late (a slow host, a long redraw): start afresh rather than
  // letting later work run unpaced to make up the time.
  slice_start_ = now - due > kSlice ? now : due;
  return due;
}

void Pacer::restart(Clock::time_point now) {
  started_ = true;
  slice_start_ = now;
  owed_ = 0;
}

}  // namespace parta::window
