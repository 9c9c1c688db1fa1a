#include "editor.h"

#include "layout.h"
#include "parta/close_request.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"
#include "parta/keys.h"
#include "picture_file.h"
#include "picture_tools.h"
#include "shape_tools.h"
#include "text_tool.h"
#include "tool_column.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

void start_graphics() {
  graph::InitGraph(graph::CGA, graph::CGAC1);
  const int result = graph::GraphResult();
  if (result != graph::grOk) {
    crt::WriteLn(graph::GraphErrorMsg(result));
    dos::ExitProgram(1);
  }
}

void enter_drawing_area() {
  graph::SetViewPort(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, true);
}

void leave_drawing_area() { graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), true); }

template <typename Tool>
void in_drawing_area(Editor& editor, Tool tool) {
  editor.unsaved = true;  // from the first stroke on, even if it is taken back
  enter_drawing_area();
  tool(editor);
  leave_drawing_area();
}

void next_colour(Editor& editor) {
  editor.colour = (editor.colour + 1) % 4;
  draw_item(editor, kColourItem);
}

// Runs the current item's tool; false when it is the leave item.
bool run_tool(Editor& editor) {
  switch (editor.item) {
    case kPenItem:
      in_drawing_area(editor, run_pen);
      break;
    case kLineItem:
      in_drawing_area(editor, [](Editor& e) { run_shape(e, Shape::Line); });
      break;
    case kRectangleItem:
      in_drawing_area(editor, [](Editor& e) { run_shape(e, Shape::Rectangle); });
      break;
    case kBoxItem:
      in_drawing_area(editor, [](Editor& e) { run_shape(e, Shape::Box); });
      break;
    case kCircleItem:
      in_drawing_area(editor, [](Editor& e) { run_shape(e, Shape::Circle); });
      break;
    case kFillItem:
      in_drawing_area(editor, run_flood_fill);
      break;
    case kReadItem:
      run_read_picture(editor);
      break;
    case kWriteItem:
      run_write_picture(editor);
      break;
    case kColourItem:
      next_colour(editor);
      break;
    case kTextItem:
      in_drawing_area(editor, run_text);
      break;
    case kLeaveItem:
      return false;
  }
  return true;
}

}  // namespace

void run_editor() {
  start_graphics();
  Editor editor;
  editor.picture.resize(picture_size());
  editor.icons = make_icons();
  draw_tool_column(editor);
  // Closing the window with a drawing that was never written asks first.
  SetCloseHandler([&editor] { return editor.unsaved ? CloseAction::AskFirst : CloseAction::End; });
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.extended && key.code == kUp) {
      select_item(editor, (editor.item + kItemCount - 1) % kItemCount);
    } else if (key.extended && key.code == kDown) {
      select_item(editor, (editor.item + 1) % kItemCount);
    } else if (key.Is(kEnter) || key.Is(kSpace)) {
      if (!run_tool(editor)) break;
    }
  }
  crt::TextMode(crt::C80);
}

}  // namespace parta::painter
