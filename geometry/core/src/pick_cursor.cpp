// The cursor keys of "@".
#include "parta/geometry/pick_cursor.h"

#include "parta/geometry/window.h"

namespace parta::geometry {
namespace {

// Moves a coordinate that lies exactly on a border one unit back inside. The test is for equality,
// so a coordinate already past a border comes back unchanged.
double OffBorder(double v, double low, double high) {
  if (v == high) return high - 1;
  if (v == low) return low + 1;
  return v;
}

}  // namespace

WorldPoint MovePickCursor(WorldPoint p, PressedKey key) {
  // Screen directions: y grows downwards, so Up subtracts. A key that is not extended moves
  // nothing.
  if (key.extended) {
    switch (key.code) {
      case keys::kHome:
        p = {p.x - 1, p.y - 1};
        break;
      case keys::kUp:
        p.y -= 1;
        break;
      case keys::kPgUp:
        p = {p.x + 1, p.y - 1};
        break;
      case keys::kLeft:
        p.x -= 1;
        break;
      case keys::kRight:
        p.x += 1;
        break;
      case keys::kEnd:
        p = {p.x - 1, p.y + 1};
        break;
      case keys::kDown:
        p.y += 1;
        break;
      case keys::kPgDn:
        p = {p.x + 1, p.y + 1};
        break;
      default:
        break;
    }
  }
  // The border check also runs when no step was made.
  return {OffBorder(p.x, XMIN, XMAX), OffBorder(p.y, YMIN, YMAX)};
}

}  // namespace parta::geometry
