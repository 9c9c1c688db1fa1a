#include "text_tool.h"

#include <string>

#include "layout.h"
#include "parta/graph.h"
#include "parta/keys.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

bool is_typed_char(PressedKey key) {
  return !key.extended &&
         ((key.code >= 32 && key.code <= 126) || (key.code >= 128 && key.code <= 254));
}

// The character stands above the cursor on a cleared box one pixel larger.
void type_char(Point at, std::uint8_t code, int colour) {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(at.x, at.y - 11, at.x + kCharWidth, at.y - 3);
  graph::SetColor(colour);
  graph::OutTextXY(at.x, at.y - 10, Cp866Text(1, static_cast<char>(code)));
}

}  // namespace

void run_text(Editor& editor) {
  Cross cross;
  cross.show(editor.cursor);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEnter) || key.Is(kEsc)) break;
    if (is_typed_char(key)) {
      cross.hide();
      type_char(editor.cursor, key.code, editor.colour);
      // No clamping: further characters past the right edge are clipped away
      // until a cursor key brings the cursor back.
      editor.cursor.x += kCharWidth;
      cross.show(editor.cursor);
    } else {
      cross.follow(editor.cursor, key);
    }
  }
  cross.hide();
}

}  // namespace parta::painter
