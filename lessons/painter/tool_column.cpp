#include "tool_column.h"

#include "layout.h"
#include "parta/graph.h"

namespace parta::painter {
namespace {

constexpr int kCurrentBox = 2;

int BoxColour(const Editor& editor, int k) {
  if (k == kColourItem) return editor.colour;
  return k == editor.item ? kCurrentBox : 0;
}

}  // namespace

void DrawToolColumn(const Editor& editor) {
  graph::SetColor(1);
  graph::Rectangle(0, 0, kColumnRight, kColumnBottom);
  for (int k = 0; k < kItemCount; ++k) DrawItem(editor, k);
}

void DrawItem(const Editor& editor, int k) {
  const int left = kIconLeft;
  const int top = kIconTop + kItemPitch * k;
  const int right = left + kIconWidth - 1;
  const int bottom = top + kIconHeight - 1;
  // The icon's border is put by XOR too: clear it first, so that a redrawn
  // item keeps its border instead of toggling it away.
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(left, top, right, bottom);
  graph::SetFillStyle(graph::SolidFill, BoxColour(editor, k));
  graph::Bar(left + 1, top + 1, right - 1, bottom - 1);
  for (const IconBlock& block : editor.icons[static_cast<std::size_t>(k)])
    graph::PutImage(left + block.dx, top + block.dy, block.image.data(), graph::XORPut);
}

void SelectItem(Editor& editor, int k) {
  const int old = editor.item;
  editor.item = k;
  DrawItem(editor, old);
  DrawItem(editor, k);
}

}  // namespace parta::painter
