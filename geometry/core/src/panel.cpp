/*
 * Formats points or a labelled value as text and puts it on the drawing's two-line panel. The text
 * functions report through a shared flag, which is turned into an Overflow error only after the
 * panel has been shown.
 */
#include "panel.h"

#include <string>

#include "parta/cp866.h"
#include "parta/geometry/screen_mapping.h"

namespace parta::geometry {

ErrorCode ShowPoints(Drawing& drawing, WorldPoint p1) {
  bool overflow = false;
  const std::string line1 = CoordinateText(p1, overflow);
  drawing.ShowPanel(Cp866View::FromBytes(line1), "");
  return overflow ? ErrorCode::Overflow : ErrorCode::None;
}

// Both texts share one flag, so either point can cause the Overflow.
ErrorCode ShowPoints(Drawing& drawing, WorldPoint p1, WorldPoint p2) {
  bool overflow = false;
  const std::string line1 = CoordinateText(p1, overflow);
  const std::string line2 = CoordinateText(p2, overflow);
  drawing.ShowPanel(Cp866View::FromBytes(line1), Cp866View::FromBytes(line2));
  return overflow ? ErrorCode::Overflow : ErrorCode::None;
}

ErrorCode ShowValue(Drawing& drawing, std::string_view label_utf8, double value) {
  bool overflow = false;
  const std::string line2 = ValueText(value, overflow);
  drawing.ShowPanel(to_cp866(label_utf8), Cp866View::FromBytes(line2));
  return overflow ? ErrorCode::Overflow : ErrorCode::None;
}

}  // namespace parta::geometry
