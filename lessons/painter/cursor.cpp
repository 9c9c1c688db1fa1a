/*
 * Turns cursor keys into clamped moves of a point and draws the cross that marks it. Follow ties
 * both together: it tries the key on a copy, then hides, moves and shows the cross. Each Show must
 * be undone by Hide before the next Show or any drawing, since the saved pixels are only valid in
 * between.
 */
#include "cursor.h"

#include <algorithm>

#include "layout.h"
#include "parta/graph.h"
#include "parta/keys.h"
#include "parta/pointer.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

struct Step {
  std::uint8_t scan;
  int dx, dy;
};

constexpr std::array<Step, 14> kSteps{{
    {kLeft, -1, 0},
    {kRight, 1, 0},
    {kUp, 0, -1},
    {kDown, 0, 1},
    {kHome, -1, -1},
    {kPgUp, 1, -1},
    {kEnd, -1, 1},
    {kPgDn, 1, 1},
    {kCtrlLeft, -30, 0},
    {kCtrlRight, 30, 0},
    {kCtrlHome, -30, -30},
    {kCtrlPgUp, 30, -30},
    {kCtrlEnd, -30, 30},
    {kCtrlPgDn, 30, 30},
}};

constexpr std::array<Point, Cross::kPixels> CrossOffsets() {
  std::array<Point, Cross::kPixels> out{};
  std::size_t i = 0;
  for (int d = 1; d <= Cross::kArmLength; ++d) {
    out[i++] = {-d, 0};
    out[i++] = {d, 0};
    out[i++] = {0, -d};
    out[i++] = {0, d};
  }
  return out;
}

constexpr auto kCrossOffsets = CrossOffsets();

}  // namespace

bool MoveByKey(Point& p, PressedKey key) {
  if (!key.extended) return false;
  const auto step =
      std::find_if(kSteps.begin(), kSteps.end(), [&](const Step& s) { return s.scan == key.code; });
  if (step == kSteps.end()) return false;
  // Each axis is clamped by itself, so a diagonal step slides along an edge: Ctrl+Home at (0, 50)
  // gives (0, 20).
  p.x = std::clamp(p.x + step->dx, 0, kAreaMaxX);
  p.y = std::clamp(p.y + step->dy, 0, kAreaMaxY);
  return true;
}

void Cross::Show(Point at) {
  at_ = at;
  for (std::size_t i = 0; i < kPixels; ++i) {
    const int x = at.x + kCrossOffsets[i].x;
    const int y = at.y + kCrossOffsets[i].y;
    // Saved before the XOR, so Hide can restore the pixel.
    saved_[i] = static_cast<std::uint8_t>(graph::GetPixel(x, y));
    graph::PutPixel(x, y, saved_[i] ^ 3);
  }
  shown_ = true;
  // A finger or the mouse moves the cross the last one shown stands for.
  pointer::Cursor(kAreaLeft + at.x, kAreaTop + at.y, kAreaLeft, kAreaTop, kAreaRight, kAreaBottom,
                  30);
}

void Cross::Hide() {
  // Without this check a second Hide would put old pixels over newer drawing.
  if (!shown_) return;
  for (std::size_t i = 0; i < kPixels; ++i)
    graph::PutPixel(at_.x + kCrossOffsets[i].x, at_.y + kCrossOffsets[i].y, saved_[i]);
  shown_ = false;
  pointer::Clear();
}

bool Cross::Follow(Point& at, PressedKey key) {
  Point moved = at;
  // A key that moves nothing leaves the cross on the screen untouched.
  if (!MoveByKey(moved, key)) return false;
  Hide();
  at = moved;
  Show(at);
  return true;
}

}  // namespace parta::painter
