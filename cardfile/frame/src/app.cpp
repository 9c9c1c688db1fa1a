// Start, the main loop and exit of a card-file program.
#include "parta/cardfile/app.h"

#include "card_file.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/key_bar.h"
#include "parta/printer.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

// Takes a card-file program from opening its files, through a menu loop, to closing them. The
// files are opened before anything is drawn, since files in use end the program and repairs have
// to be reported. The loop then hands control to the add, find or list command and refreshes the
// record count after each. The commands share one CardFile, which holds the engine, the open files
// and the menus.
void MakeMenus(CardFile& cf) {
  const CardTexts& t = cf.card.texts;
  const Cp866Text back = "Выход в предыдущее меню"_cp;
  cf.main_menu = {{12, "Добавить"_cp, "Добавить новую запись в базу данных"_cp},
                  {28, "Найти"_cp, t.find_help},
                  {44, "Список"_cp, "Печатать записи на экран или принтер"_cp},
                  {60, "Выход"_cp, "Выход из программы"_cp}};
  cf.record_menu = {{8, "Изменение"_cp, "Изменение полей в данной записи"_cp},
                    {20, "Удаление"_cp, "Удаление данной записи"_cp},
                    {32, "Вперед"_cp, "Вывод следующей записи"_cp},
                    {44, "Назад"_cp, "Вывод предыдущей записи"_cp},
                    {60, "Выход"_cp, back}};
  cf.target_menu = {{10, "Экран"_cp, "Вывод списка записей на экран"_cp},
                    {30, "Принтер"_cp, "Вывод списка записей на принтер"_cp},
                    {50, "Выход"_cp, back}};
  cf.order_menu = {{10, t.primary_item, t.primary_help},
                   {26, t.secondary_item, t.secondary_help},
                   {40, "Без сортировки"_cp, "Список записей в порядке их ввода"_cp},
                   {58, "Выход"_cp, back}};
}

void DrawRecordScreen(const CardFile& cf) {
  UseWindow(Area::kScreen);
  SetColors(kWhite, kBlack);
  crt::ClrScr();
  DrawRecordWindow(cf.card);
  ShowCount(cf.Count());
}

// Find and list need a record to work on.
bool HasRecords(CardFile& cf) {
  if (cf.Count() > 0) return true;
  ShowMessage("База данных пустая"_cp, false, Area::kScreen);
  // With nothing to find or list, the main menu's next start is moved to the add item.
  cf.main_item = kAddItem;
  return false;
}

}  // namespace

void RunCardFile(const CardDescription& card) {
  CardFile cf(card);
  cf.engine.InitEngine();
  dos::Check(lpt::Open(), "LPT1");
  const StartFiles files = OpenFiles(cf);
  if (files.in_use) {
    UseWindow(Area::kScreen);
    SetColors(kWhite, kBlack);
    crt::ClrScr();
    ShowMessage("Картотека открыта в другой программе. Нажмите любую клавишу"_cp, true,
                Area::kScreen);
    crt::NormVideo();
    crt::ClrScr();
    // Leaves with its own exit code, so a caller can tell files in use from a normal end.
    dos::ExitProgram(kExitFilesInUse);
  }
  const std::vector<Cp866Text>& mends = files.mends;
  MakeMenus(cf);
  DrawRecordScreen(cf);
  key_bar::Show({{"F2", "Запомнить"},
                 {"Tab", "Tab"},
                 {"Enter", "Enter"},
                 {"Esc", "Esc"},
                 key_bar::kUp,
                 key_bar::kDown,
                 key_bar::kLeft,
                 key_bar::kRight});
  // Shown only now because drawing the record screen clears everything and would wipe the messages
  // out.
  for (const Cp866Text& mend : mends) ShowMessage(mend, false, Area::kScreen);
  cf.main_item = kAddItem;
  for (;;) {
    const int item = RunMenu(cf.main_menu, cf.main_item);
    if (item == kExitItem) break;
    if (item == kAddItem) {
      AddCommand(cf);
    } else if (item == kFindItem && HasRecords(cf)) {
      // HasRecords is asked only once its item is chosen, so its message about an empty file does
      // not appear for other items.
      FindCommand(cf);
      BlankFields(card);
    } else if (item == kListItem && HasRecords(cf)) {
      ListCommand(cf);
      // The list command is followed by a full redraw, while after the find command blanking the
      // fields is enough.
      DrawRecordScreen(cf);
    }
    ShowCount(cf.Count());
  }
  CloseFiles(cf);
  UseWindow(Area::kScreen);
  crt::NormVideo();
  crt::ClrScr();
}

}  // namespace parta::cardfile
