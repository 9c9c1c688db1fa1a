// World to screen, and the texts of the coordinate panel.
#include "parta/geometry/screen_mapping.h"

#include <cmath>
#include <cstdio>

#include "parta/geometry/window.h"

namespace parta::geometry {
namespace {

constexpr double kPanelLimit = 32767;

}  // namespace

// Accepts what fits a signed 16-bit number after rounding. NaN needs the finite test, because both
// range comparisons are false for it and the cast would be undefined.
std::optional<int> RoundToScreen(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::round(v);  // halves away from zero
  if (r < -32768 || r > 32767) return std::nullopt;
  return static_cast<int>(r);
}

std::optional<ScreenPoint> MapPoint(WorldPoint p) {
  const auto x = RoundToScreen(p.x);
  const auto y = RoundToScreen(p.y * kAspect);
  if (!x || !y) return std::nullopt;
  return ScreenPoint{*x, *y};
}

// The frame lies one pixel outside the window on each side. The results are dereferenced untested,
// so the window constants must stay within the range of RoundToScreen.
ScreenRect WindowFrame() {
  return {{*RoundToScreen(XMIN - 1), *RoundToScreen(YMIN * kAspect - 1)},
          {*RoundToScreen(XMAX + 1), *RoundToScreen(YMAX * kAspect + 1)}};
}

std::string CoordinateText(WorldPoint p, bool& overflow) {
  auto shown = [&overflow](double v) {
    // Written as a negation so that NaN, which fails the comparison, counts as too large as well.
    // The coordinate is then shown as 0, and overflow is set but never reset here.
    if (!(std::fabs(v) < kPanelLimit)) {
      overflow = true;
      return 0;
    }
    return static_cast<int>(std::round(v));
  };
  const int x = shown(p.x);
  const int y = shown(p.y);
  char text[32];
  std::snprintf(text, sizeof text, "X=%d Y=%d", x, y);
  return text;
}

std::string ValueText(double v, bool& overflow) {
  // Only infinity and NaN overflow here; a large finite value is written out in full.
  if (!std::isfinite(v)) {
    overflow = true;
    v = 0;
  }
  char text[400];  // room for the largest double written in full
  std::snprintf(text, sizeof text, "%12.3f", v);
  return text;
}

}  // namespace parta::geometry
