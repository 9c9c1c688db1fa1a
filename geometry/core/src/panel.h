// What a statement shows in the coordinate panel. A coordinate or value too
// large for the panel is error 12, after the panel has been shown.
#pragma once

#include <string_view>

#include "parta/geometry/drawing.h"
#include "parta/geometry/errors.h"
#include "parta/geometry/objects.h"

namespace parta::geometry {

// One point on the first line, or two points on two lines.
ErrorCode ShowPoints(Drawing& drawing, WorldPoint p1);
ErrorCode ShowPoints(Drawing& drawing, WorldPoint p1, WorldPoint p2);
// A label on the first line ("Площадь "), the value on the second.
ErrorCode ShowValue(Drawing& drawing, std::string_view label_utf8, double value);

}  // namespace parta::geometry
