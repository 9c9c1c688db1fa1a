#include "shape_tools.h"

#include <algorithm>
#include <cmath>

#include "parta/graph.h"
#include "parta/keys.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

bool accepts(PressedKey key) { return key.Is(kEnter) || key.Is(kSpace); }

// Moves the shown cross with the cursor keys until Enter or Space (true) or
// Esc (false).
bool pick_point(Point& cursor, Cross& cross) {
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (accepts(key)) return true;
    if (key.Is(kEsc)) return false;
    cross.follow(cursor, key);
  }
}

void draw_shape(Shape shape, Point a, Point b, int colour) {
  graph::SetColor(colour);
  graph::SetFillStyle(graph::SolidFill, colour);
  const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  switch (shape) {
    case Shape::Line:
      graph::Line(a.x, a.y, b.x, b.y);
      break;
    case Shape::Rectangle:
      graph::Rectangle(left, top, right, bottom);
      break;
    case Shape::Box:
      graph::Bar(left, top, right, bottom);
      break;
    case Shape::Circle:
      graph::Circle(a.x, a.y, circle_radius(a, b));
      break;
  }
}

}  // namespace

int circle_radius(Point centre, Point rim) {
  return static_cast<int>(std::lround(std::hypot(rim.x - centre.x, rim.y - centre.y)));
}

void run_pen(Editor& editor) {
  bool pen_down = false;
  Cross cross;
  cross.show(editor.cursor);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEsc)) break;
    const Point before = editor.cursor;
    cross.hide();
    if (accepts(key)) pen_down = !pen_down;
    move_by_key(editor.cursor, key);
    if (pen_down) {
      graph::SetColor(editor.colour);
      graph::Line(before.x, before.y, editor.cursor.x, editor.cursor.y);
    }
    cross.show(editor.cursor);
  }
  cross.hide();
}

void run_shape(Editor& editor, Shape shape) {
  for (;;) {
    Cross first;
    first.show(editor.cursor);
    if (!pick_point(editor.cursor, first)) {
      first.hide();
      return;
    }
    const Point start = editor.cursor;
    Cross second;
    second.show(editor.cursor);
    const bool picked = pick_point(editor.cursor, second);
    second.hide();  // in reverse order, as they may overlap
    first.hide();
    if (!picked) return;
    draw_shape(shape, start, editor.cursor, editor.colour);
  }
}

void run_flood_fill(Editor& editor) {
  for (;;) {
    Cross cross;
    cross.show(editor.cursor);
    const bool picked = pick_point(editor.cursor, cross);
    cross.hide();
    if (!picked) return;
    graph::SetFillStyle(graph::SolidFill, editor.colour);
    graph::FloodFill(editor.cursor.x, editor.cursor.y, editor.colour);
  }
}

}  // namespace parta::painter
