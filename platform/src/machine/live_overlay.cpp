/*
 * Draws two short-lived marks over a finished picture: a line of text at the top right and a
 * yellow border. OverlayTimer turns notices and sounds into end times, at() turns those into an
 * Overlay for one moment, and draw_overlay paints that onto the picture. next_change tells when
 * the result of at() will next differ if no new event comes.
 */
#include "parta/live_overlay.h"

#include <algorithm>

#include "parta/cp866.h"

namespace parta {
namespace {

constexpr int kEdge = 6;                       // pixels of the flash, at 640 x 400
constexpr std::uint32_t kFlashRgb = 0xFFFF55;  // the text screen's yellow
constexpr std::uint8_t kNoticeAttr = 0x1F;     // white on blue
constexpr int kCellW = 8, kCellH = 16;

// The right and bottom bounds are exclusive. The rectangle is clipped to the picture first, so a
// border on a picture smaller than kEdge stays inside the pixel array.
void fill(Picture& p, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, p.width), y1 = std::min(y1, p.height);
  for (int y = y0; y < y1; ++y)
    std::fill_n(p.rgb.begin() + y * p.width + x0, std::max(x1 - x0, 0), rgb);
}

// The notice in the top right text cells, copied from a rendered text screen.
void draw_notice(Picture& p, const std::string& utf8) {
  const std::string text = (" " + to_cp866(utf8) + " ").bytes();
  // One cell stays free at the right edge; a longer notice loses its end.
  const int cols = std::min(static_cast<int>(text.size()), kMaxTextCols - 1);
  Frame f;
  f.text_cols = kMaxTextCols;
  f.cursor_start = 1, f.cursor_end = 0;  // no cursor
  // With 80 columns and 12 characters of text, first is 67: cells 67 to 78 are filled and 79 stays
  // free.
  const int first = kMaxTextCols - cols - 1;
  for (int i = 0; i < cols; ++i)
    f.cell(first + i, 0) =
        Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), kNoticeAttr};
  const Picture cells = render(f, true);
  // The copy below uses p.width as the row length of both pictures, so a picture of another size
  // gets no notice.
  if (cells.width != p.width || cells.height != p.height) return;
  for (int y = 0; y < kCellH; ++y)
    std::copy_n(cells.rgb.begin() + y * p.width + first * kCellW, cols * kCellW,
                p.rgb.begin() + y * p.width + first * kCellW);
}

}  // namespace

// A new notice replaces the current one together with its end time, even when the old one would
// have lasted longer.
void OverlayTimer::notice(std::string utf8, Clock::time_point now, Clock::duration time) {
  notice_ = std::move(utf8);
  notice_until_ = now + time;
}

void OverlayTimer::sound(int hz, Clock::time_point now) {
  // Only the step from silence to sound starts a flash; a change of pitch while sounding does not
  // prolong it.
  if (hz > 0 && !sounding_) flash_until_ = now + kFlashTime;
  sounding_ = hz > 0;
}

Overlay OverlayTimer::at(Clock::time_point now) const {
  Overlay s;
  if (now < notice_until_) s.notice = notice_;
  s.flash = now < flash_until_;
  return s;
}

// Returns time_point::max() when nothing is showing. The comparisons match those of at(), so at
// the returned moment the mark is already gone.
OverlayTimer::Clock::time_point OverlayTimer::next_change(Clock::time_point now) const {
  Clock::time_point t = Clock::time_point::max();
  if (now < notice_until_) t = notice_until_;
  if (now < flash_until_) t = std::min(t, flash_until_);
  return t;
}

void draw_overlay(Picture& p, const Overlay& s) {
  if (p.width <= 0 || p.height <= 0 || p.rgb.size() < static_cast<std::size_t>(p.width * p.height))
    return;
  if (!s.notice.empty()) draw_notice(p, s.notice);
  // Drawn after the notice, so the border covers the top 6 of its 16 pixel rows.
  if (s.flash) {
    fill(p, 0, 0, p.width, kEdge, kFlashRgb);
    fill(p, 0, p.height - kEdge, p.width, p.height, kFlashRgb);
    fill(p, 0, 0, kEdge, p.height, kFlashRgb);
    fill(p, p.width - kEdge, 0, p.width, p.height, kFlashRgb);
  }
}

}  // namespace parta
