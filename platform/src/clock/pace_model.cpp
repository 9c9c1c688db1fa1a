// The pace of a period PC: what a call of each kind took, as a fixed part
// (the call, and the program's own work around it) and a part for each unit
// of work it did. Live hosts sleep to keep this pace; headless runs and pace
// factor 0 ignore it.
//
// Calibrated on what pupils saw on a CGA machine, not on the instruction
// timings of one (the suite's own benchmark, pace-bench, prints the scene
// figures):
//
//   scene                                         target            model
//   InitGraph, or a Bar over 640 x 200            a few tens of ms  20 ms, 19 ms
//   ClrScr of 80 x 25, a page of 25 text lines    at once           2 ms, 3 ms
//   the projectile's first throw, 209 points      about 0.5 s       0.50 s
//   a 9-disk Hanoi solution (381,000 one-row or   watchable, in     about 50 s
//   one-column bars, 511 moves)                   under a minute    (0.1 s a move)
//   the matches, 20 of 12 x 60 pixels, PutPixel   visible, quick    0.9 s
//   the painter's cross, 32 points a step         keeps up with     2 ms a step
//   the plotter's analysis step: two 19-point     key repeat        33 ms a step
//   markers moved, the values written
//
// Single points come in two kinds. A point of a computed curve (the 640 x 200
// two-colour mode, where the suite's real-number lessons plot) was paced by
// the real arithmetic that gave it, about 2.4 ms a point on a machine without
// a coprocessor: a throw grows point by point. In the four-colour modes
// points build pictures in tight loops (a match, the painter's cross), and
// the points of a cursor come with reads of the pixels under it (the
// plotter's markers, the workbench's pick cursor): there the graphics call
// itself, about 60 us, was all the time spent.
#include "clock/pace_model.h"

namespace parta::pace {
namespace {

struct Rate {
  long base_us;        // each call
  double per_unit_us;  // each unit of work
};

// Indexed by Kind.
constexpr Rate kRates[] = {
    {0, 0},       // None
    {20'000, 0},  // ModeSwitch: a mode set clears the whole screen at once
    {130, 0.15},  // Fill: a bar is byte-wide stores; 640 x 200 in 19 ms
    {400, 8},     // Line: a line or outline grows visibly when drawn in pieces
    {2'400, 0},   // CurvePoint: the real arithmetic of the point
    {60, 0},      // PicturePoint: the graphics call alone
    {300, 1},     // FloodFill: a scan of the area's borders
    {200, 0.25},  // Image: a block copy
    {100, 0.5},   // GraphText: glyph pixels; a line of text at once
    {20, 1},      // TextCells: video memory writes
    {10, 0},      // KeyPoll: a BIOS call
};

// A cursor drawn over the picture saves the pixels under it and puts them
// back: its points come right before or after pixel reads, a few dozen at
// most (two of the plotter's 19-point markers, the painter's 16-point cross).
constexpr long kCursorPoints = 64;

}  // namespace

long cost(Kind kind, long units) {
  const Rate& r = kRates[static_cast<int>(kind)];
  if (r.base_us == 0 && r.per_unit_us == 0) return 0;
  const double us =
      static_cast<double>(r.base_us) + r.per_unit_us * static_cast<double>(units < 0 ? 0 : units);
  return static_cast<long>(us + 0.5);
}

Kind point_kind(const Frame& frame, long points_since_screen_read) {
  if (frame.width < 640 || points_since_screen_read < kCursorPoints) return Kind::PicturePoint;
  return Kind::CurvePoint;
}

}  // namespace parta::pace
