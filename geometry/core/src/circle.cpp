// The 120-sided circle, built by octants.
#include "parta/geometry/circle.h"

#include <cmath>
#include <numbers>

#include "parta/geometry/window.h"

namespace parta::geometry {
namespace {

// An offset from the centre in screen pixels, kept in floating point until it
// is known to land inside the window.
struct Offset {
  // Stays double because a huge radius gives offsets that no int can hold; converting one of those
  // would be undefined.
  double x = 0;
  double y = 0;
};

}  // namespace

// Entry i holds the cosine and sine of i times 3 degrees, so 15 entries reach 45 degrees and
// symmetry supplies the rest. Index 0 is not written; CircleOnScreen starts from the axis points
// instead.
CircleTable MakeCircleTable() {
  CircleTable table;
  for (std::size_t i = 1; i <= 15; ++i) {
    const double a = static_cast<double>(i) * std::numbers::pi / 60;
    table.cos[i] = std::cos(a);
    table.sin[i] = std::sin(a);
  }
  return table;
}

CircleSides CircleOnScreen(WorldPoint centre, double radius, const CircleTable& table) {
  CircleSides sides;
  const auto c = MapPoint(centre);
  if (!c || !std::isfinite(radius)) return sides;
  const double left = std::round(XMIN) - c->x, right = std::round(XMAX) - c->x;
  const double top = std::round(YMIN * kAspect) - c->y;
  const double bottom = std::round(YMAX * kAspect) - c->y;
  // A side is kept only when both ends pass, so one that crosses the border is dropped whole, not
  // cut.
  auto inside = [&](Offset o) {
    return left <= o.x && o.x <= right && top <= o.y && o.y <= bottom;
  };
  auto at = [&](Offset o) {
    return ScreenPoint{c->x + static_cast<int>(o.x), c->y + static_cast<int>(o.y)};
  };

  // Chain a climbs from the horizontal axis and b comes from the vertical one, meeting at 45
  // degrees. With radius 100, a goes from (100, 0) to (100, 2) in its first step.
  Offset a{std::round(radius), 0};
  Offset b{0, std::round(radius * kAspect)};
  constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (std::size_t i = 1; i <= 15; ++i) {
    const Offset next_a{std::round(radius * table.cos[i]),
                        std::round(radius * table.sin[i] * kAspect)};
    const Offset next_b{std::round(radius * table.sin[i]),
                        std::round(radius * table.cos[i] * kAspect)};
    for (const auto& [from, to] : {std::pair{a, next_a}, std::pair{b, next_b}}) {
      for (const auto& sign : kSigns) {
        const Offset p{sign[0] * from.x, sign[1] * from.y};
        const Offset q{sign[0] * to.x, sign[1] * to.y};
        // The test must precede at(), whose int conversions rely on it. At most 15 * 2 * 4 = 120
        // sides are stored.
        if (inside(p) && inside(q))
          sides.lines[static_cast<std::size_t>(sides.count++)] = {at(p), at(q)};
      }
    }
    a = next_a;
    b = next_b;
  }
  return sides;
}

}  // namespace parta::geometry
