/*
 * Implements the pen, the two-point shapes and the flood fill as key loops that run until Esc.
 * They share the editor's cursor, so a tool starts where the last one stopped. Crosses are hidden
 * before anything is drawn, because hiding one later would put old pixels back over the new
 * drawing.
 */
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
bool PickPoint(Point& cursor, Cross& cross) {
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (accepts(key)) return true;
    if (key.Is(kEsc)) return false;
    cross.Follow(cursor, key);
  }
}

void DrawShape(Shape shape, Point a, Point b, int colour) {
  graph::SetColor(colour);
  graph::SetFillStyle(graph::SolidFill, colour);
  // Rectangle and Box get sorted corners, so the points may be picked in any order. Line and
  // Circle use them as picked, with a as the circle's centre.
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
      graph::Circle(a.x, a.y, CircleRadius(a, b));
      break;
  }
}

}  // namespace

// From (120, 80) to (150, 110) the distance is 42.43, which gives 42.
int CircleRadius(Point centre, Point rim) {
  return static_cast<int>(std::lround(std::hypot(rim.x - centre.x, rim.y - centre.y)));
}

void RunPen(Editor& editor) {
  bool pen_down = false;
  Cross cross;
  cross.Show(editor.cursor);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEsc)) break;
    const Point before = editor.cursor;
    cross.Hide();
    // The toggle comes before the move, so Enter or Space itself draws a line from the cursor to
    // itself and marks one pixel.
    if (accepts(key)) pen_down = !pen_down;
    MoveByKey(editor.cursor, key);
    if (pen_down) {
      graph::SetColor(editor.colour);
      graph::Line(before.x, before.y, editor.cursor.x, editor.cursor.y);
    }
    cross.Show(editor.cursor);
  }
  cross.Hide();
}

// Draws shapes until Esc. The end point of one is the starting cursor of the next, and Esc at the
// second point drops the shape but keeps the cursor there.
void RunShape(Editor& editor, Shape shape) {
  for (;;) {
    Cross first;
    first.Show(editor.cursor);
    if (!PickPoint(editor.cursor, first)) {
      first.Hide();
      return;
    }
    const Point start = editor.cursor;
    Cross second;
    // The second cross starts exactly on the first and saves its pixels as background, so the
    // first stays visible as a marker once the second moves off.
    second.Show(editor.cursor);
    const bool picked = PickPoint(editor.cursor, second);
    second.Hide();  // in reverse order, as they may overlap
    first.Hide();
    if (!picked) return;
    DrawShape(shape, start, editor.cursor, editor.colour);
  }
}

void RunFloodFill(Editor& editor) {
  for (;;) {
    Cross cross;
    cross.Show(editor.cursor);
    const bool picked = PickPoint(editor.cursor, cross);
    cross.Hide();
    if (!picked) return;
    graph::SetFillStyle(graph::SolidFill, editor.colour);
    // The last argument is the border colour, so the fill spreads until it meets the colour it
    // paints with and crosses outlines of other colours.
    graph::FloodFill(editor.cursor.x, editor.cursor.y, editor.colour);
  }
}

}  // namespace parta::painter
