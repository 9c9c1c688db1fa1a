// What each kind of screen work cost on a period PC, in microseconds at pace
// factor 1: the pace a live host keeps. The table and its calibration are in
// pace_model.cpp.
#pragma once

#include "parta/frame.h"

namespace parta::pace {

enum class Kind {
  None,          // a cursor move, a window change: no work to speak of
  ModeSwitch,    // InitGraph, TextMode: the mode set and the screen cleared
  Fill,          // Bar: a filled rectangle (units: pixels)
  Line,          // Line, Rectangle, Circle: outlines (units: pixels)
  CurvePoint,    // PutPixel of a computed curve (units: points)
  PicturePoint,  // PutPixel building a picture pixel by pixel (units: points)
  FloodFill,     // FloodFill (units: pixels)
  Image,         // PutImage (units: pixels)
  GraphText,     // OutTextXY and text written on the graphics screen (units: pixels)
  TextCells,     // text-mode output, clearing and blocks (units: cells)
  KeyPoll,       // KeyPressed (units: polls)
};

// The period time of one call of a kind that did `units` of work.
long cost(Kind kind, long units);

// The kind a PutPixel on this screen counts as, given how many points were
// drawn since the program last read a pixel of the screen.
inline constexpr long kNoScreenRead = 1L << 30;
Kind point_kind(const Frame& frame, long points_since_screen_read);

}  // namespace parta::pace
