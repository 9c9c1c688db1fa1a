/*
 * Decides when a live screen is drawn and how long the program is held back, working from time
 * points passed in, without sleeping or drawing to a screen itself. Pacer turns the cost of work
 * into moments to wait for; PresentSchedule says whether a frame is due and when to look again;
 * PhasePictures keeps the rendered picture of each blink phase. The last two recognise a changed
 * frame by its version number.
 */
#include "parta/present_timing.h"

#include <algorithm>

namespace parta::timing {

bool blink_on(Clock::duration since_start) { return (since_start / kBlinkPhase) % 2 == 0; }

// Strictly later than since_start: 2.3 phases in gives edge 3, and exactly 2 phases in gives 3 as
// well.
Clock::duration next_blink_edge(Clock::duration since_start) {
  return (since_start / kBlinkPhase + 1) * kBlinkPhase;
}

std::optional<Clock::time_point> Pacer::add(long cost, Clock::time_point now) {
  if (seconds_per_unit_ <= 0 || cost <= 0) return std::nullopt;
  if (!started_) restart(now);
  owed_ += static_cast<double>(cost) * seconds_per_unit_;
  // Small costs pile up until they fill a slice, so cheap calls do not each cause a wait.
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

}  // namespace parta::timing

namespace parta::timing {

bool may_blink(const Frame& f) {
  if (f.graphics) return false;
  if (f.cursor_start <= f.cursor_end) return true;
  // Only the cells of the current text width count; the rest of the array is not on screen.
  const int count = f.text_cols * kTextRows;
  return std::any_of(f.cells.begin(), f.cells.begin() + count,
                     [](const Cell& c) { return (c.attr & 0x80) != 0; });
}

std::optional<PresentSchedule::Show> PresentSchedule::due(const Frame& frame,
                                                          Clock::time_point now) {
  const bool blink = blink_on(now - start_);
  const bool changed = !shown_valid_ || frame.version != shown_version_;
  if (!changed && (blink == shown_blink_ || !may_blink(frame))) return std::nullopt;
  // Nothing is recorded here, so a change that comes too soon stays pending and a later call shows
  // it.
  if (changed && shown_valid_ && now - last_draw_ < kFrameInterval) return std::nullopt;
  shown_valid_ = true;
  shown_version_ = frame.version;
  shown_blink_ = blink;
  // A redraw for blinking leaves this time alone, so it does not hold up the next change.
  if (changed) last_draw_ = now;
  return Show{blink, changed};
}

Clock::time_point PresentSchedule::next_wakeup(const Frame* frame, Clock::time_point deadline,
                                               Clock::time_point now) const {
  if (frame == nullptr) return deadline;
  // A frame not yet shown is due at once; one that cannot blink waits for
  // a change, which only the program makes.
  if (!shown_valid_) return now;
  // The same interval as in due(); a result already past means the frame can be drawn now.
  if (frame->version != shown_version_) return std::min(deadline, last_draw_ + kFrameInterval);
  if (!may_blink(*frame)) return deadline;
  return std::min(deadline, next_edge(now));
}

const Picture& PhasePictures::of(const Frame& frame, bool blink) {
  // One picture for each phase, so a blinking but unchanged frame is rendered at most twice.
  Phase& p = phases_[blink ? 1 : 0];
  if (!p.valid || p.version != frame.version) {
    p.picture = render(frame, blink, palette_);
    p.version = frame.version;
    p.valid = true;
  }
  return p.picture;
}

}  // namespace parta::timing
