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

int row_y(int row) { return 2 * row + 2; }

// Every cell at once: writing the last cell of the screen would scroll it.
void fill_background() {
  std::vector<std::uint8_t> cells;
  for (int i = 0; i < 80 * 25; ++i) {
    cells.push_back(kBackgroundChar);
    cells.push_back(kBackgroundAttr);
  }
  crt::PutTextBlock(1, 1, 80, 25, cells.data());
}

void write_titles(MenuState& s, List list) {
  for (int row = 0; row < kListRows; ++row) {
    const Record r =
        list == List::Main ? s.catalogue.main_entry(row) : s.catalogue.sub_entry(s.main_row, row);
    crt::GotoXY(3, row_y(row));
    crt::Write(Cp866View::FromBytes(field_text(r, catalogue::kTitle)));
  }
}

}  // namespace

void write_list_row(int row, std::string_view title) {
  crt::GotoXY(3, row_y(row));
  crt::Write(Cp866Text(kRowWidth, ' '));
  crt::GotoXY(3, row_y(row));
  crt::Write(Cp866View::FromBytes(title));
}

void draw_menu_screen(MenuState& s) {
  crt::SetCursorShape(0, 0);
  use_full_screen();
  set_colors(kBlue, kBlack);
  crt::ClrScr();
  fill_background();
  draw_box(kHintLineBox);
  crt::GotoXY(9, 2);
  crt::Write("Подсказка - F1"_cp);
  draw_box(kMainListBox);
  write_titles(s, List::Main);
  draw_box(kGroupListBox);
  write_titles(s, List::Group);
}

void refresh_group_list(MenuState& s) {
  use_box(kGroupListBox);
  set_colors(kGroupListBox.color, kGroupListBox.background);
  for (int row = 0; row < kListRows; ++row)
    write_list_row(row, field_text(s.catalogue.sub_entry(s.main_row, row), catalogue::kTitle));
  use_box(kMainListBox);
}

void show_help(const Box& list_box) {
  const SavedCells saved(kGroupListBox);
  crt::Window(kGroupListBox.left + 1, kGroupListBox.top + 1, kGroupListBox.right - 1,
              kGroupListBox.bottom - 1);
  crt::ClrScr();
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    crt::GotoXY(3, static_cast<int>(i) + 2);
    crt::Write(to_cp866(kHelpLines[i]));
  }
  wait_any_key();
  saved.restore();
  use_box(list_box);
}

}  // namespace parta::menu
