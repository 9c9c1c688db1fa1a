/*
 * Draws a run on the graphics screen: ScreenDrawing turns world points into pixels and lines, and
 * the overrides here paint them in colour 1. The panel and the message bar write text in colour 0
 * on a filled box, then set the drawing colour back to 1. PickPoint runs its own key loop and
 * returns once Enter is pressed.
 */
#include "drawing_window.h"

#include <string>

#include "parta/geometry/message_bar.h"
#include "parta/geometry/pick_cursor.h"
#include "parta/geometry/screen_mapping.h"
#include "parta/geometry/window.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"

namespace parta::geometry {
namespace {

constexpr int kBackground = 0;
constexpr int kForeground = 1;

void DrawFrame() {
  const ScreenRect frame = WindowFrame();
  graph::SetColor(kForeground);
  graph::Rectangle(frame.top_left.x, frame.top_left.y, frame.bottom_right.x, frame.bottom_right.y);
}

// A text in colour 0 on colour 1 in the message bar: the box, then the text's
// own cells, which may reach past the box.
void ShowInBar(int box_right, int text_x, Cp866View text) {
  constexpr int kTop = 189, kBottom = 198, kTextY = 190;
  graph::SetFillStyle(graph::SolidFill, kForeground);
  graph::Bar(2, kTop, box_right, kBottom);
  // Each character takes 8 pixels: a text of 70 from x = 24 fills up to 24 + 560 - 1 = 583, past a
  // box that ends at 515. An empty text would give a bar whose right edge lies left of its left
  // one.
  if (!text.empty())
    graph::Bar(text_x, kTextY - 1, text_x + 8 * static_cast<int>(text.size()) - 1, kTextY + 8);
  graph::SetColor(kBackground);
  graph::OutTextXY(text_x, kTextY, text);
  graph::SetColor(kForeground);
}

}  // namespace

DrawingWindow::DrawingWindow() { DrawFrame(); }

void DrawingWindow::PutScreenPixel(ScreenPoint p) { graph::PutPixel(p.x, p.y, kForeground); }

void DrawingWindow::DrawScreenLine(ScreenLine line) {
  graph::SetColor(kForeground);
  graph::Line(line.p1.x, line.p1.y, line.p2.x, line.p2.y);
}

void DrawingWindow::ShowPanel(Cp866View line1, Cp866View line2) {
  graph::SetFillStyle(graph::SolidFill, kForeground);
  // The fill wipes the previous two lines, so a shorter text leaves no remains.
  graph::Bar(520, 166, 639, 199);
  graph::SetColor(kBackground);
  graph::OutTextXY(524, 173, line1);
  graph::OutTextXY(524, 188, line2);
  graph::SetColor(kForeground);
}

void DrawingWindow::ClearDrawing() {
  const ScreenRect frame = WindowFrame();
  graph::SetFillStyle(graph::SolidFill, kBackground);
  graph::Bar(frame.top_left.x, frame.top_left.y, frame.bottom_right.x, frame.bottom_right.y);
  // The bar covers the frame's own rectangle, so the frame must be drawn again.
  DrawFrame();
}

WorldPoint DrawingWindow::PickPoint() {
  WorldPoint p = kPickStart;
  // The cursor always lies on the screen: it starts there and MovePickCursor
  // keeps it inside the window.
  ScreenPoint at = MapPoint(p).value_or(ScreenPoint{});
  // The pixel is read before the cursor is put on it, so that the drawing can be restored when the
  // cursor leaves.
  int under = graph::GetPixel(at.x, at.y);
  key_bar::Show(
      {{"Enter", "Enter"}, key_bar::kUp, key_bar::kDown, key_bar::kLeft, key_bar::kRight});
  for (;;) {
    graph::PutPixel(at.x, at.y, kForeground);
    // A tap on the window moves the cursor there and picks the point.
    pointer::PickCursor(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(XMIN) + 1,
                        static_cast<int>(YMIN) + 1, static_cast<int>(XMAX) - 1,
                        static_cast<int>(YMAX) - 1, kAspect);
    const PressedKey key = ReadWholeKey();
    if (key.Is(keys::kEnter)) break;
    p = MovePickCursor(p, key);
    const ScreenPoint next = MapPoint(p).value_or(at);
    // The old pixel goes back before the new one is read: if a move stays on the same pixel,
    // reading first would save the cursor's own colour and leave a dot behind.
    graph::PutPixel(at.x, at.y, under);
    at = next;
    under = graph::GetPixel(at.x, at.y);
    bool overflow = false;
    ShowPanel(Cp866View::FromBytes(CoordinateText(p, overflow)), {});
  }
  pointer::Clear();
  key_bar::Show({{"Enter", "Enter"}, {"Esc", "Esc"}});
  graph::PutPixel(at.x, at.y, under);
  bool overflow = false;
  // Needed when Enter is the first key, as the loop has then shown no coordinates yet.
  ShowPanel(Cp866View::FromBytes(CoordinateText(p, overflow)), {});
  return p;
}

void DrawingWindow::ShowStepLine(int line_index, Cp866View text) {
  ShowInBar(515, 24, StepBarText(line_index, text));
}

void DrawingWindow::ShowError(int line_index, ErrorCode code) {
  ShowInBar(517, 11, ErrorBarText(line_index, code));
}

}  // namespace parta::geometry
