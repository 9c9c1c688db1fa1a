// The clocks of a live host: blinking, when a picture is shown, and the
// period-PC pace. The backends share them, so a window and a web page show
// the same thing at the same time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "parta/frame.h"

namespace parta::timing {

using Clock = std::chrono::steady_clock;

// Blinking characters and the cursor change phase this often.
inline constexpr std::chrono::milliseconds kBlinkPhase{267};
// At most about 60 pictures a second.
inline constexpr std::chrono::microseconds kFrameInterval{16'667};

// The blink phase at a time since the start (on first), and when it next changes.
bool blink_on(Clock::duration since_start);
Clock::duration next_blink_edge(Clock::duration since_start);

// Slows work down to the speed of a period PC: a cost is the microseconds the
// work took on one (the platform's pace model says how many), and takes that
// long at factor 1, factor times that in general; factor 0 does not slow down.
class Pacer {
 public:
  static constexpr double kUnitsPerSecond = 1'000'000;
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

// When a live host shows the frame: a changed frame at most once a frame
// interval (so drawing between two key reads shows its progress without a
// picture per pixel), a frame that may blink at each blink edge, nothing
// else.
class PresentSchedule {
 public:
  struct Show {
    bool blink;    // the blink phase to render
    bool changed;  // the frame changed since the last picture
  };

  explicit PresentSchedule(Clock::time_point start) : start_(start) {}

  // A new program: nothing of it is on screen yet.
  void restart() { shown_valid_ = false; }
  // The picture to show now, if one is due; it counts as shown.
  std::optional<Show> due(const Frame& frame, Clock::time_point now);
  // The earliest of the deadline, the next blink edge (when the frame may
  // blink) and the time a held-back picture may be shown.
  Clock::time_point next_wakeup(const Frame* frame, Clock::time_point deadline,
                                Clock::time_point now) const;
  // The last picture shown is of this frame as it is now.
  bool shows(const Frame& frame) const { return shown_valid_ && shown_version_ == frame.version; }
  // The blink phase at a time, and the next edge after it.
  bool blink_at(Clock::time_point t) const { return blink_on(t - start_); }
  Clock::time_point next_edge(Clock::time_point t) const {
    return start_ + next_blink_edge(t - start_);
  }

 private:
  Clock::time_point start_;
  Clock::time_point last_draw_{};
  bool shown_valid_ = false;  // shown_* describe the picture on screen
  std::uint64_t shown_version_ = 0;
  bool shown_blink_ = false;
};

// Graphics, and text with no blinking cell and no cursor, look the same in
// both blink phases.
bool may_blink(const Frame& frame);

// The frame rendered in each blink phase, once per phase and frame version:
// a blinking cursor alternates between two pictures instead of a render each.
class PhasePictures {
 public:
  explicit PhasePictures(TextPalette palette = TextPalette::Cga) : palette_(palette) {}
  const Picture& of(const Frame& frame, bool blink);
  // A new program: no picture of the last one counts.
  void clear() { phases_ = {}; }

 private:
  struct Phase {
    bool valid = false;
    std::uint64_t version = 0;
    Picture picture;
  };
  TextPalette palette_;
  std::array<Phase, 2> phases_;
};

}  // namespace parta::timing
