/*
 * Draws the lesson at fixed screen coordinates; the text goes through TextOnBar, whose bar erases
 * what was there, and the pictures through PutPiece. The frame has to be drawn before ShowElement,
 * since the table cells lie on top of it.
 */
#include "screen.h"

#include "elements.h"
#include "parta/cp866.h"
#include "parta/graph.h"

namespace parta::logic {
namespace {

constexpr int kMenuY = 190;

// Cells start at x = 216, 248, 280 and y = 66, 90, 114, 138, inside the frame at (192, 32).
int TableX(int column) { return 216 + 32 * column; }
int TableY(int row) { return 66 + 24 * row; }

}  // namespace

void TextOnBar(int x, int y, Cp866View cp866, int color, int background) {
  graph::SetFillStyle(graph::SolidFill, background);
  // 8 pixels a character, 9 lines high: nine characters at x = 10 cover 10 to 81.
  graph::Bar(x, y - 1, x + 8 * static_cast<int>(cp866.size()) - 1, y + 7);
  graph::SetColor(color);
  graph::OutTextXY(x, y, cp866);
}

void ShowTitle() { TextOnBar(10, 10, "Логический элемент"_cp, kNormal, 0); }

void ShowTableFrame(const Pictures& pictures) {
  const Placement frame = TableFrame();
  PutPiece(pictures, frame.piece, frame.x, frame.y);
}

void ShowElement(const Pictures& pictures, int element, int row) {
  TextOnBar(170, 10, ElementName(element), kNormal, 0);
  // One blank line repeated for each y; it must come before the circuit, which lies in the same
  // area.
  for (int y = kBandTop; y <= kBandBottom; ++y) PutPiece(pictures, kBlankBand, kBandX, y);
  ShowIllustration(pictures, element, row);
  const Placement symbol = Symbol(element);
  PutPiece(pictures, symbol.piece, symbol.x, symbol.y);
  // All four rows, so that the blanks of НЕ's last two erase the digits of the element before.
  for (int i = 0; i < kTableRows; ++i) ShowTableRow(element, i, kNormal);
}

void ShowIllustration(const Pictures& pictures, int element, int row) {
  const Placement p = Illustration(element, row);
  PutPiece(pictures, p.piece, p.x, p.y);
}

void ShowTableRow(int element, int row, int color) {
  for (int column = 0; column < kTableColumns; ++column)
    TextOnBar(TableX(column), TableY(row), Cp866View::FromBytes(TableText(element, row, column)),
              color, 0);
}

// T, a, C, m, e, B and o are Latin letters that look like their Cyrillic
// counterparts; the texts are shown as they are.
Cp866Text MenuText(int item) {
  // Each text has nine characters, so the bars are equally wide and a shorter one leaves no
  // remains.
  switch (item) {
    case kTableItem:
      return " Ta" + "блиц"_cp + "a ";
    case kChangeItem:
      return "  Cme" + "н"_cp + "a  ";
    default:
      return "  B" + "ых"_cp + "o" + "д"_cp + "  ";
  }
}

void ShowMenuItem(int item, int background) {
  // Bars of 72 pixels at a step of 80 leave gaps of 8.
  TextOnBar(80 * item + 10, kMenuY, MenuText(item), 0, background);
}

void ShowMissingPicture() {
  graph::SetColor(3);
  graph::OutTextXY(60, 96, "Can't open file for input");
}

}  // namespace parta::logic
