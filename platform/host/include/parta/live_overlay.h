// What a live host shows over the programs' picture for a moment: a notice in
// the top right corner (the Rus/Lat state after a toggle, a screenshot
// written, a printer job done) and a flash of the picture's edge when the
// speaker sounds, so a refused key is seen in a room with the sound off. None
// of it goes into the programs' frame, a snapshot or a screenshot.
#pragma once

#include <chrono>
#include <string>

#include "parta/frame.h"
#include "parta/present_timing.h"

namespace parta {

inline constexpr std::chrono::milliseconds kNoticeTime{1500};
// A printer job's notice stays longer: it names a file to look for.
inline constexpr std::chrono::milliseconds kPrintNoticeTime{4000};
inline constexpr std::chrono::milliseconds kFlashTime{150};

// The overlay at one moment, in terms any backend can show.
struct Overlay {
  std::string notice;  // UTF-8; empty: none
  bool flash = false;
  bool empty() const { return notice.empty() && !flash; }
  bool operator==(const Overlay&) const = default;
};

// The overlay's clock: what is on show when.
class OverlayTimer {
 public:
  using Clock = timing::Clock;

  // A new notice replaces the one on show.
  void notice(std::string utf8, Clock::time_point now, Clock::duration time = kNoticeTime);
  // The speaker: a tone out of silence (a bell) flashes; hz <= 0 is silence.
  void sound(int hz, Clock::time_point now);

  Overlay at(Clock::time_point now) const;
  // When what is on show next changes (time_point::max() when nothing is on).
  Clock::time_point next_change(Clock::time_point now) const;

 private:
  std::string notice_;
  Clock::time_point notice_until_{};
  Clock::time_point flash_until_{};
  bool sounding_ = false;
};

// Draws the overlay over a picture of the display (640 x 400): the notice as
// a line of the text screen's font on blue, the flash as a yellow edge.
void draw_overlay(Picture& picture, const Overlay& overlay);

}  // namespace parta
