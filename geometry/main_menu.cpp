/*
 * Draws the framed menu once, then repaints just the two items a move affects until Enter returns
 * the chosen number. Items are numbered from 1 throughout, and drawing an item leaves its colours
 * set.
 */
#include "main_menu.h"

#include <array>
#include <string>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "text_screen.h"
#include "workbench.h"

namespace parta::geometry {
namespace {

constexpr int kItemCount = 7;

// Order matters: item n takes entry n - 1.
const std::array<Cp866Text, kItemCount>& ItemTexts() {
  static const std::array<Cp866Text, kItemCount> texts{
      "РЕДАКТИРОВАНИЕ"_cp, "ЗАГРУЗКА"_cp, "СОХРАНЕНИЕ"_cp, "ПЕЧАТЬ"_cp,
      "ИСПОЛНЕНИЕ"_cp,     "ОЧИСТКА"_cp,  "ВЫХОД"_cp};
  return texts;
}

void DrawFrame() {
  SetColours(kBlue, kBlack);
  // 22 bars fill columns 10 to 31, between the corners at 9 and 32.
  const Cp866Text bar = [] {
    Cp866Text s;
    for (int i = 0; i < 22; ++i) s += "═"_cp;
    return s;
  }();
  WriteAt(9, 4, "╔"_cp + bar + "╗"_cp);
  for (int row = 5; row <= 19; ++row) {
    WriteAt(9, row, "║"_cp);
    WriteAt(32, row, "║"_cp);
  }
  WriteAt(9, 20, "╚"_cp + bar + "╝"_cp);
}

// The item's 16-column bar and its text, highlighted or not.
void DrawItem(int item, bool selected) {
  if (selected)
    SetColours(kBlack, kBlue);
  else
    SetColours(kGreen, kBlack);
  // Every second row: item 1 lands on row 6 and item 7 on 18, inside the frame's 5 to 19.
  const int row = 2 * item + 4;
  // The bar goes first, since its blanks would erase the text.
  WriteAt(13, row, Cp866Text(16, ' '));
  WriteAt(14, row, ItemTexts()[static_cast<std::size_t>(item - 1)]);
}

}  // namespace

// `selection` must be 1 to 7, as it indexes the texts once moved.
int ChooseMenuItem(int selection) {
  SetColours(kBlue, kBlack);
  crt::SetCursorShape(0, 0);
  DrawFrame();
  SetColours(kGreen, kBlack);
  WriteAt(2, 2, "\"ПОСТРОН\""_cp);
  for (int item = 1; item <= kItemCount; ++item) DrawItem(item, item == selection);

  key_bar::Show({{"Enter", "Enter"}, key_bar::kUp, key_bar::kDown});
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.Is(keys::kEnter)) break;
    int next = selection;
    if (key.IsExtended(keys::kUp)) next = selection == 1 ? kItemCount : selection - 1;
    if (key.IsExtended(keys::kDown)) next = selection == kItemCount ? 1 : selection + 1;
    // Other keys leave `next` unchanged, so nothing is redrawn.
    if (next == selection) continue;
    DrawItem(selection, false);
    selection = next;
    DrawItem(selection, true);
  }
  SetColours(kGreen, kBlack);
  return selection;
}

}  // namespace parta::geometry
