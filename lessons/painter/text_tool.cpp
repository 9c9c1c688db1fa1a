#include "text_tool.h"

#include <string>

#include "layout.h"
#include "parta/graph.h"
#include "parta/keys.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

bool IsTypedChar(PressedKey key) {
  return !key.extended &&
         ((key.code >= 32 && key.code <= 126) || (key.code >= 128 && key.code <= 254));
}

// The character stands above the cursor on a cleared box one pixel larger.
void TypeChar(Point at, std::uint8_t code, int colour) {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(at.x, at.y - 11, at.x + kCharWidth, at.y - 3);
  graph::SetColor(colour);
  graph::OutTextXY(at.x, at.y - 10, Cp866Text(1, static_cast<char>(code)));
}

}  // namespace

void RunText(Editor& editor) {
  Cross cross;
  cross.Show(editor.cursor);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(kEnter) || key.Is(kEsc)) break;
    if (IsTypedChar(key)) {
      cross.Hide();
      TypeChar(editor.cursor, key.code, editor.colour);
      // No clamping: further characters past the right edge are clipped away
      // until a cursor key brings the cursor back.
      editor.cursor.x += kCharWidth;
      cross.Show(editor.cursor);
    } else {
      cross.Follow(editor.cursor, key);
    }
  }
  cross.Hide();
}

}  // namespace parta::painter
