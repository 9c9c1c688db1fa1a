/*
 * Paints the menu screen and repaints the parts that change while it runs. DrawMenuScreen builds
 * everything once, WriteListRow and RefreshGroupList update rows, and ShowHelp covers the group
 * list for a while. Positions count from the current window, so each function depends on the right
 * box being in use.
 */
#include "menu_screen.h"

#include <array>
#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/crt.h"

namespace parta::menu {
namespace {

constexpr std::uint8_t kBackgroundChar = 176;  // "░"
constexpr std::uint8_t kBackgroundAttr = kBlue;

// UTF-8; converted when shown.
constexpr std::array<std::string_view, 14> kHelpLines = {
    "КЛАВИШИ УПРАВЛЕНИЯ",
    "",
    "Выбор           -  СТРЕЛКИ",
    "Выполнение      -  RETURN",
    "Завершение      -  Esc",
    "Редактирование  -  Ins",
    "",
    "ПРИМЕР РЕДАКТИРОВАНИЯ",
    "",
    "Программирование",
    "[menu]",
    "                  Урок БЕЙСИКА",
    "                  D:\\KROLM",
    "                  LESSN1.EXE",
};

int RowY(int row) { return 2 * row + 2; }

// Every cell at once: writing the last cell of the screen would scroll it.
void FillBackground() {
  // Two bytes for each cell, the character and then its attribute, row by row for 80 by 25 cells.
  std::vector<std::uint8_t> cells;
  for (int i = 0; i < 80 * 25; ++i) {
    cells.push_back(kBackgroundChar);
    cells.push_back(kBackgroundAttr);
  }
  crt::PutTextBlock(1, 1, 80, 25, cells.data());
}

// Writes the titles without blanking the rows, so it suits only a box that has just been drawn.
void WriteTitles(MenuState& s, List list) {
  for (int row = 0; row < kListRows; ++row) {
    const Record r =
        list == List::Main ? s.catalogue.MainEntry(row) : s.catalogue.SubEntry(s.main_row, row);
    crt::GotoXY(3, RowY(row));
    crt::Write(Cp866View::FromBytes(FieldText(r, catalogue::kTitle)));
  }
}

}  // namespace

void WriteListRow(int row, std::string_view title) {
  crt::GotoXY(3, RowY(row));
  // Blanks the whole row first; otherwise a shorter title would leave the end of the old one, and
  // the highlight would cover only the text.
  crt::Write(Cp866Text(kRowWidth, ' '));
  crt::GotoXY(3, RowY(row));
  crt::Write(Cp866View::FromBytes(title));
}

void DrawMenuScreen(MenuState& s) {
  crt::SetCursorShape(0, 0);
  UseFullScreen();
  SetColors(kBlue, kBlack);
  crt::ClrScr();
  FillBackground();
  DrawBox(kHintLineBox);
  crt::GotoXY(9, 2);
  crt::Write("Подсказка - F1"_cp);
  DrawBox(kMainListBox);
  WriteTitles(s, List::Main);
  DrawBox(kGroupListBox);
  WriteTitles(s, List::Group);
}

void RefreshGroupList(MenuState& s) {
  UseBox(kGroupListBox);
  SetColors(kGroupListBox.color, kGroupListBox.background);
  for (int row = 0; row < kListRows; ++row)
    WriteListRow(row, FieldText(s.catalogue.SubEntry(s.main_row, row), catalogue::kTitle));
  // Goes back to the main list, where the selection loop that called this goes on writing its
  // rows.
  UseBox(kMainListBox);
}

void ShowHelp(const Box& list_box) {
  const SavedCells saved(kGroupListBox);
  crt::Window(kGroupListBox.left + 1, kGroupListBox.top + 1, kGroupListBox.right - 1,
              kGroupListBox.bottom - 1);
  crt::ClrScr();
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    crt::GotoXY(3, static_cast<int>(i) + 2);
    crt::Write(to_cp866(kHelpLines[i]));
  }
  WaitAnyKey();
  saved.Restore();
  // Makes the caller's list window current again, since help can be opened from either list.
  UseBox(list_box);
}

}  // namespace parta::menu
