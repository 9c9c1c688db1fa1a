// The list command on the screen and on the printer.
#include <gtest/gtest.h>

#include "phones_fixture.h"

namespace parta::phones::testing {
namespace {

std::string Pad(const std::string& utf8, std::size_t columns) {
  std::string s = to_cp866(utf8).bytes();
  s.resize(std::max(s.size(), columns), ' ');
  return s;
}
// A list line, CP866.
std::string Line(const std::string& code, const std::string& name, const std::string& phone) {
  return Pad(code, 6) + Pad(name, 38) + to_cp866(phone).bytes();
}

// From the main menu on "Добавить" to the list menus.
const std::string kList = "Right Right Enter ";
// The list target, then the order; the screen list runs to its end.
const std::string kScreenByCode = kList + "Enter Enter poll:100 ";
const std::string kScreenByName = kList + "Enter Right Enter poll:100 ";
const std::string kScreenBySlot = kList + "Enter Right Right Enter poll:100 ";

class ListTest : public PhonesTest {
 protected:
  void SetUp() override {
    Run(Add({Phone("30", "Сидоров", "Пётр", "2-22"), Phone("10", "Петров", "Иван", "1-11"),
             Phone("20", "Smith")}));
  }
  const std::string kPetrov = Line("10", "Петров Иван", "1-11");
  const std::string kSidorov = Line("30", "Сидоров Пётр", "2-22");
  const std::string kSmith = Line("20", "Smith", "");

  // Rows 2.. of the list window's interior, CP866 without trailing blanks.
  static std::vector<std::string> Lines(const Frame& f) {
    std::vector<std::string> lines;
    for (int row = 2; row <= 23; ++row) {
      std::string s;
      for (int col = 3; col <= 77; ++col) s += static_cast<char>(At(f, col, row).ch);
      while (!s.empty() && s.back() == ' ') s.pop_back();
      if (!s.empty()) lines.push_back(s);
    }
    return lines;
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(ListTest, OnTheScreenInEachOrder) {
  struct Case {
    std::string name, keys;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"code", kScreenByCode, {kPetrov, kSmith, kSidorov}},
      {"name", kScreenByName, {kSmith, kPetrov, kSidorov}},  // SMITH sorts before Cyrillic
      {"slot", kScreenBySlot, {kSidorov, kPetrov, kSmith}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.keys + "snap:list Space snap:menu");
    const Frame f = Snap("list");
    EXPECT_EQ(Lines(f), (std::vector<std::string>{Trimmed(c.lines[0]), Trimmed(c.lines[1]),
                                                  Trimmed(c.lines[2])}));
    EXPECT_EQ(TextAt(f, 29, 1, 20), "═ Список телефонов ═");
    EXPECT_EQ(TextAt(f, 79, 24, 1), "╝");
    EXPECT_EQ(At(f, 79, 1).attr, Attr(14, 1));
    EXPECT_EQ(At(f, 80, 1).attr, 0x0F);  // the list window ends at column 79
    EXPECT_EQ(Row(f, 25), "Нажмите любую клавишу для продолжения");
    EXPECT_EQ(At(f, 79, 25).attr, Attr(15, 4));
    EXPECT_EQ(At(f, 80, 25).attr, 0x0F);
    // Afterwards the record screen is drawn again, on "Список".
    EXPECT_EQ(TextAt(Snap("menu"), 35, 1, 10), "═ Запись ═");
    EXPECT_EQ(Row(Snap("menu"), 24), " Печатать записи на экран или принтер");
    EXPECT_EQ(TextAt(Snap("menu"), 57, 2, 15), "     3 записи  ");
  }
}

TEST_F(ListTest, WaitsSeventyMillisecondsALineAndTwoHundredASlot) {
  Run(kScreenByCode + "Space");
  EXPECT_EQ(Count("delay 70"), 3);
  EXPECT_EQ(Count("delay 200"), 0);
  Run(kScreenBySlot + "Space");
  EXPECT_EQ(Count("delay 70"), 3);
  EXPECT_EQ(Count("delay 200"), 3);
}

TEST_F(ListTest, OnThePrinterByteForByte) {
  struct Case {
    std::string name, keys;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"code", kList + "Right Enter Enter", {kPetrov, kSmith, kSidorov}},
      {"name", kList + "Right Enter Right Enter", {kSmith, kPetrov, kSidorov}},
      {"slot", kList + "Right Enter Right Right Enter", {kSidorov, kPetrov, kSmith}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(printer_file());
    Run(c.keys + " poll:100 snap:menu");
    std::string want;
    for (const std::string& line : c.lines) want += line + "\r\n";
    EXPECT_EQ(Printed(), want);
    EXPECT_EQ(Count("delay 70"), 0);
    // No wait for a key: the record screen comes back at once.
    EXPECT_EQ(Row(Snap("menu"), 24), " Печатать записи на экран или принтер");
  }
}

TEST_F(ListTest, PrinterNotReadyStopsTheProgramWithCode160) {
  const RunResult r =
      Run(kList + "Right Enter Enter poll:100", [](Settings& s) { s.printer = "offline"; });
  EXPECT_EQ(r.exit_code, 160);
  bool seen = false;
  for (int row = 1; row <= 25; ++row)
    seen = seen || Row(r.frame, row).find("Runtime error 160 at LPT1.") != std::string::npos;
  EXPECT_TRUE(seen);
  // The list was running: its status line is still there.
  EXPECT_EQ(Row(r.frame, 25), " SPACE - пауза  Esc - Выход");
  EXPECT_EQ(At(r.frame, 2, 25).attr, 0x70);
  EXPECT_EQ(At(r.frame, 17, 25).attr, Attr(15, 4));
  EXPECT_EQ(Records().size(), 3u);
}

TEST_F(ListTest, SpacePausesAndResumesEscStops) {
  Run(kList + "Enter Enter Space snap:paused Space poll:100 snap:done Space");
  const Frame paused = Snap("paused");
  EXPECT_EQ(Row(paused, 25), " SPACE - продолжение  Esc - Выход");
  EXPECT_EQ(At(paused, 21, 25).attr, 0x70);
  EXPECT_EQ(At(paused, 22, 25).attr, Attr(15, 4));
  EXPECT_TRUE(Lines(paused).empty());
  EXPECT_EQ(Lines(Snap("done")).size(), 3u);

  // Other keys are ignored; Esc stops the list, which then waits for a key.
  Run(kList + "Enter Enter \"x\" poll:1 Esc snap:stopped Space");
  EXPECT_EQ(Lines(Snap("stopped")), (std::vector<std::string>{Trimmed(kPetrov), Trimmed(kSmith)}));
  EXPECT_EQ(Row(Snap("stopped"), 25), "Нажмите любую клавишу для продолжения");
}

TEST_F(ListTest, ListMenusAndTheirExits) {
  Run(kList + "snap:target Right Right Enter snap:main");
  EXPECT_EQ(Row(Snap("target"), 23), "          Экран               Принтер             Выход");
  EXPECT_EQ(Row(Snap("target"), 24), " Вывод списка записей на экран");
  EXPECT_EQ(Row(Snap("main"), 24), " Печатать записи на экран или принтер");
  // "Выход" of the order menu goes back to the target menu.
  Run(kList + "Enter snap:order Left Enter snap:back Right Right Enter");
  EXPECT_EQ(Row(Snap("order"), 23),
            "          Код             Имя           Без сортировки    Выход");
  EXPECT_EQ(Row(Snap("order"), 24), " Сортировка записей по коду");
  EXPECT_EQ(Row(Snap("back"), 24), " Вывод списка записей на экран");
}

TEST_F(ListTest, UnsortedListShowsReusedSlotsInPlace) {
  // Deleting 10 frees slot 2; the next record takes it.
  Run("Right Enter \"10\" Enter Right Enter Left Left Enter Left " + Add({Phone("40", "Орлов")}));
  Run(kScreenBySlot + "snap:list Space");
  EXPECT_EQ(Lines(Snap("list")),
            (std::vector<std::string>{Trimmed(kSidorov), Trimmed(Line("40", "Орлов", "")),
                                      Trimmed(kSmith)}));
}

}  // namespace
}  // namespace parta::phones::testing
