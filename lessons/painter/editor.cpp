/*
 * Runs the editor's main loop: it sets up graphics, draws the tool column, then selects items with
 * Up and Down and starts the chosen one with Enter or Space. One Editor object carries the item,
 * colour, cursor, picture buffer and unsaved flag through every tool. Drawing tools run inside a
 * clipped viewport, while the file tools work in whole-screen coordinates.
 */
#include "editor.h"

#include "layout.h"
#include "parta/close_request.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "parta/unsaved_work.h"
#include "picture_file.h"
#include "picture_tools.h"
#include "shape_tools.h"
#include "text_tool.h"
#include "tool_column.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

// On failure the library's message is printed and the program ends with exit code 1, so code after
// this call can rely on graphics mode.
void StartGraphics() {
  graph::InitGraph(graph::CGA, graph::CGAC1);
  const int result = graph::GraphResult();
  if (result != graph::grOk) {
    crt::WriteLn(graph::GraphErrorMsg(result));
    dos::ExitProgram(1);
  }
}

// Moves the origin to the area's top left and clips there, so a tool's (0, 0) is screen pixel (34,
// 3).
void EnterDrawingArea() { graph::SetViewPort(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, true); }

void LeaveDrawingArea() { graph::SetViewPort(0, 0, graph::GetMaxX(), graph::GetMaxY(), true); }

template <typename Tool>
void InDrawingArea(Editor& editor, Tool tool) {
  editor.unsaved = true;  // from the first stroke on, even if it is taken back
  EnterDrawingArea();
  tool(editor);
  // Restored because the tool column and the prompt line are drawn in screen coordinates.
  LeaveDrawingArea();
}

void NextColour(Editor& editor) {
  // Cycles 1, 2, 3, 0; colour 0 draws in the background colour.
  editor.colour = (editor.colour + 1) % 4;
  DrawItem(editor, kColourItem);
}

// Runs the current item's tool; false when it is the leave item.
bool RunTool(Editor& editor) {
  switch (editor.item) {
    case kPenItem:
      InDrawingArea(editor, RunPen);
      break;
    case kLineItem:
      InDrawingArea(editor, [](Editor& e) { RunShape(e, Shape::Line); });
      break;
    case kRectangleItem:
      InDrawingArea(editor, [](Editor& e) { RunShape(e, Shape::Rectangle); });
      break;
    case kBoxItem:
      InDrawingArea(editor, [](Editor& e) { RunShape(e, Shape::Box); });
      break;
    case kCircleItem:
      InDrawingArea(editor, [](Editor& e) { RunShape(e, Shape::Circle); });
      break;
    case kFillItem:
      InDrawingArea(editor, RunFloodFill);
      break;
    case kReadItem:
      // Not wrapped in InDrawingArea: the prompt line lies below the area and would be clipped,
      // and only a successful read or write may change the unsaved flag.
      RunReadPicture(editor);
      break;
    case kWriteItem:
      RunWritePicture(editor);
      break;
    case kColourItem:
      NextColour(editor);
      break;
    case kTextItem:
      InDrawingArea(editor, RunText);
      break;
    case kLeaveItem:
      return false;
  }
  return true;
}

}  // namespace

void RunEditor() {
  StartGraphics();
  Editor editor;
  // Sized once, after graphics has started; reading and writing use this size as the exact length
  // of a picture file.
  editor.picture.resize(PictureSize());
  editor.icons = MakeIcons();
  DrawToolColumn(editor);
  // Closing the window with a drawing that was never written asks first.
  SetCloseHandler([&editor] { return editor.unsaved ? CloseAction::AskFirst : CloseAction::End; });
  SetUnsavedWork([&editor]() -> std::optional<UnsavedWork> {
    if (!editor.unsaved) return std::nullopt;
    return UnsavedWork{"GRE", [] {
                         // A buffer of its own, filled when the work is asked for, so the result
                         // is the current screen and editor.picture stays untouched.
                         std::vector<std::uint8_t> picture(PictureSize());
                         TakePicture(picture);
                         return std::string(picture.begin(), picture.end());
                       }};
  });
  key_bar::Show({key_bar::kUp,
                 key_bar::kDown,
                 key_bar::kLeft,
                 key_bar::kRight,
                 {"Enter", "Enter"},
                 {"Esc", "Esc"},
                 {"Home", "Home"},
                 {"End", "End"},
                 {"PgUp", "PgUp"},
                 {"PgDn", "PgDn"},
                 {"Ctrl+PgDn", "Ctrl+PgDn"}});
  for (;;) {
    // A tap on an item's box chooses it, on the chosen one starts it.
    pointer::Items(kItemCount, editor.item, kIconLeft + 1, kIconTop + 1, kIconWidth - 2,
                   kIconHeight - 2, kItemPitch);
    const PressedKey key = ReadWholeKey();
    if (key.extended && key.code == kUp) {
      // Adding kItemCount first keeps the result from going negative: from item 0, (0 + 11 - 1) %
      // 11 = 10, the leave item.
      SelectItem(editor, (editor.item + kItemCount - 1) % kItemCount);
    } else if (key.extended && key.code == kDown) {
      SelectItem(editor, (editor.item + 1) % kItemCount);
    } else if (key.Is(kEnter) || key.Is(kSpace)) {
      if (!RunTool(editor)) break;
    }
  }
  crt::TextMode(crt::C80);
}

}  // namespace parta::painter
