// Add, find, browse, change and delete in the phone list.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "parta/testing/closing_window.h"
#include "parta/testing/print_fields.h"
#include "phones_fixture.h"

namespace parta::phones::testing {
namespace {

// From the main menu on "Добавить": the find dialog by code, then the browser.
std::string FindCode(const std::string& code) { return "Right Enter \"" + code + "\" Enter "; }
// The same by name: an empty code, then the surname and the first name.
std::string FindName(const std::string& surname, const std::string& first = "") {
  std::string keys = "Right Enter Enter \"" + surname + "\" ";
  return keys + (first.empty() ? "F2 " : "Enter \"" + first + "\" Enter ");
}
// Record menu items, from "Изменение" (the menu stays on the item chosen).
const std::string kForward = " Right Right Enter ";
const std::string kBack = " Right Right Right Enter ";
const std::string kDelete = " Right Enter ";

struct AddCase {
  const char* name;
  std::string keys;  // in the add command
  const char* message;
  std::vector<std::string> codes;  // stored afterwards
};

PARTA_PRINTS_FIELDS(AddCase)

class AddCommand : public PhonesTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddCommand, RefusesAnInvalidRecordWithAMessage) {
  const AddCase& c = GetParam();
  Run("Enter " + c.keys + " Esc");
  const Frame f = Snap("message");
  EXPECT_EQ(Row(f, 25), std::string(" Ошибка: ") + c.message);
  EXPECT_EQ(At(f, 1, 25).attr, Attr(15, 4));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Column(kCode), c.codes);
}

const AddCase kAddCases[] = {
    {"EmptyCode", Fields({"", "", "Петров"}) + "snap:message Space", "Не введен код", {}},
    {"DuplicateCode",
     Phone("7", "Петров") + Phone("7", "Сидоров") + "snap:message Space",
     "Дублирование кода",
     {"7"}},
    {"EmptySurname",
     Fields({"7", "", "", "Иван"}) + "snap:message Space",
     "Не введена фамилия",
     {}},
    // After the message the editor starts again at the surname, the record kept.
    {"SurnameTypedAfterwards",
     Fields({"7", "", "", "Иван"}) + "snap:message Space \"Петров\" F2",
     "Не введена фамилия",
     {"7"}},
    // A duplicate code is corrected in the first field.
    {"CodeCorrected",
     Phone("7", "Петров") + Phone("7", "Сидоров") + "snap:message Space \"8\" F2",
     "Дублирование кода",
     {"7", "8"}},
};

std::string AddName(const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Checks, AddCommand, ::testing::ValuesIn(kAddCases), AddName);

TEST_F(PhonesTest, AddedRecordsKeepEveryFieldInCp866) {
  Run(Add({Fields({"12", "01.02.03", "Петров", "Иван", "Ильич", "Школа 5", "ул. Мира, 1", "кв. 2",
                   "123-45-67", "раз", "два", "три"}),
           Phone("13", "smith")}) +
      "snap:added");
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0],
            (std::vector<std::string>{"12", "01.02.03", "Петров", "Иван", "Ильич", "Школа 5",
                                      "ул. Мира, 1", "кв. 2", "123-45-67", "раз", "два", "три"}));
  EXPECT_EQ(Records()[1][kSurname], "smith");
  const std::string dat = parta::testing::read_file(file("CUSPR.DAT"));
  EXPECT_EQ(dat.substr(337 + kSurnameOffset, 7), "\x06" + to_cp866("Петров").bytes());
  // Fields are blank again after each addition.
  EXPECT_EQ(Shown(Snap("added"), kSurname), "");
  EXPECT_EQ(TextAt(Snap("added"), 57, 2, 15), "     2 записи  ");
}

// The field editor takes an extended key whose 128 + scan code is a
// character as that character (Alt+Q: 144 "Р", scan 100: 228 "ф").
TEST_F(PhonesTest, AnExtendedKeyTypesTheCharacterOfItsCode) {
  Run("Enter \"7\" Enter Enter scan:16 \"ов\" scan:100 F2 Esc");
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0][kSurname], "Ровф");
}

// An ordinary key of a code that is no character is the frame's key of that
// code: "╚" (200) moves up as Up does, "╝" (188) stores as F2 does.
TEST_F(PhonesTest, AKeyOfTheCodeOfAFrameKeyActsAsIt) {
  Run("Enter \"7\" Enter Enter \"Ов\" \"╚\" \"5\" \"╝\" Esc");
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0][kSurname], "Ов");
  EXPECT_EQ(Records()[0][kDate], "5");
}

TEST_F(PhonesTest, EscInTheAddCommandStoresNothingAndBlanksTheFields) {
  Run("Enter \"12\" Tab Tab \"Петров\" Esc snap:menu");
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(Shown(Snap("menu"), kSurname), "");
  EXPECT_EQ(Row(Snap("menu"), 24), " Добавить новую запись в базу данных");
}

class FindTest : public PhonesTest {
 protected:
  void SetUp() override {
    Run(Add({Phone("10", "Петров", "Иван"), Phone("20", "Сидоров"), Phone("30", "Smith", "John"),
             Phone("40", "Иванов", "Борис"), Phone("50", "Иванов", "Анна")}));
  }
  // The surname shown when the script ends (in the browser).
  std::string Browsed(const std::string& keys) {
    const RunResult r = Run(keys);
    return Shown(r.frame, kSurname) + "/" + Shown(r.frame, kFirstName);
  }
};

TEST_F(FindTest, ByCodeExactly) {
  EXPECT_EQ(Browsed(FindCode("20")), "Сидоров/");
  EXPECT_EQ(Browsed(FindCode("50")), "Иванов/Анна");
  // The code index holds the code exactly: a beginning does not find it.
  Run(FindCode("1") + "snap:missing");
  EXPECT_EQ(Row(Snap("missing"), 25), " Ошибка: Код не найден");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FindTest, CodeNotFoundKeepsTheTypedCode) {
  const RunResult r = Run(FindCode("25") + "Space");
  EXPECT_EQ(Shown(r.frame, kCode), "25");
  // The first key replaces it; a cursor key keeps it for correction.
  EXPECT_EQ(Browsed(FindCode("25") + "Space \"30\" Enter"), "Smith/John");
  EXPECT_EQ(Browsed(FindCode("35") + "Space End Backspace \"0\" Enter"), "Smith/John");
}

TEST_F(FindTest, ByNameWithLatinLettersInEitherCase) {
  EXPECT_EQ(Browsed(FindName("smith")), "Smith/John");
  EXPECT_EQ(Browsed(FindName("SMITH", "JOHN")), "Smith/John");
  // Enter goes on to the first name, F2 skips it.
  EXPECT_EQ(Browsed(FindName("Иванов", "Борис")), "Иванов/Борис");
  EXPECT_EQ(Browsed(FindName("Иванов")), "Иванов/Анна");
  // A beginning of a surname is enough for the name search.
  EXPECT_EQ(Browsed(FindName("Си")), "Сидоров/");
}

TEST_F(FindTest, CyrillicOnlyInTheCaseTyped) {
  EXPECT_EQ(Browsed(FindName("Петров")), "Петров/Иван");
  // Small Cyrillic letters sort above every capital: nothing is at or after
  // "петров", so the last name of the index is shown.
  EXPECT_EQ(Browsed(FindName("петров")), "Сидоров/");
  EXPECT_EQ(Browsed(FindName("Яковлев")), "Сидоров/");
}

TEST_F(FindTest, EscLeavesTheDialog) {
  for (const std::string keys : {"Right Enter \"1\" Esc", "Right Enter Enter \"Пе\" Esc",
                                 "Right Enter Enter \"Пе\" Enter \"Ив\" Esc"}) {
    const RunResult r = Run(keys + " snap:menu");
    EXPECT_EQ(Row(Snap("menu"), 24), " Поиск записи по коду или имени") << keys;
    EXPECT_EQ(Shown(Snap("menu"), kCode), "") << keys;
  }
}

TEST_F(FindTest, BrowsingByCodeWrapsAroundWithMessages) {
  Run(FindCode("40") + kForward + "snap:fifty Enter snap:last Space snap:first Enter snap:twenty" +
      " Right Enter snap:ten Enter snap:before Space snap:wrapped");
  EXPECT_EQ(Shown(Snap("fifty"), kCode), "50");
  EXPECT_EQ(Row(Snap("last"), 25), " Ошибка: Последний код в базе данных, возврат к началу");
  EXPECT_EQ(Shown(Snap("first"), kCode), "10");
  EXPECT_EQ(Shown(Snap("twenty"), kCode), "20");
  EXPECT_EQ(Shown(Snap("ten"), kCode), "10");
  EXPECT_EQ(Row(Snap("before"), 25), " Ошибка: Первый код в базе данных, переход в конец");
  EXPECT_EQ(Shown(Snap("wrapped"), kCode), "50");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FindTest, BrowsingByNameWrapsAroundWithMessages) {
  // Name order: SMITH, Иванов Анна, Иванов Борис, Петров, Сидоров.
  // The record menu stays on the item last chosen.
  Run(FindName("Си") + kForward + "snap:last Space snap:first Right Enter snap:before Space " +
      "snap:wrapped Enter snap:petrov");
  EXPECT_EQ(Row(Snap("last"), 25), " Ошибка: Последнее имя в базе данных, возврат к началу");
  EXPECT_EQ(Shown(Snap("first"), kSurname), "Smith");
  EXPECT_EQ(Row(Snap("before"), 25), " Ошибка: Первое имя в базе данных, переход в конец");
  EXPECT_EQ(Shown(Snap("wrapped"), kSurname), "Сидоров");
  EXPECT_EQ(Shown(Snap("petrov"), kSurname), "Петров");
}

using BrowseOne = PhonesTest;

TEST_F(BrowseOne, BothDirectionsShowTheOnlyRecordAgain) {
  Run(Add({Phone("1", "Петров")}) + FindCode("1") + kForward + "snap:last Space snap:next" +
      " Right Enter snap:first Space snap:prev");
  EXPECT_EQ(Row(Snap("last"), 25), " Ошибка: Последний код в базе данных, возврат к началу");
  EXPECT_EQ(Row(Snap("first"), 25), " Ошибка: Первый код в базе данных, переход в конец");
  for (const char* name : {"next", "prev"}) EXPECT_EQ(Shown(Snap(name), kCode), "1") << name;
}

TEST_F(BrowseOne, SameNameTwiceInOrderOfRecordNumber) {
  Run(Add({Phone("2", "Петров", "Иван"), Phone("1", "Петров", "Иван")}) +
      FindName("Петров", "Иван") + "snap:found" + kForward + "snap:next");
  EXPECT_EQ(Shown(Snap("found"), kCode), "2");
  EXPECT_EQ(Shown(Snap("next"), kCode), "1");
}

class ChangeTest : public PhonesTest {
 protected:
  void SetUp() override {
    Run(Add({Phone("10", "Петров"), Phone("20", "Сидоров"), Phone("30", "Жуков")}));
  }
};

TEST_F(ChangeTest, CodeInUseIsRefusedAndTheOldCodePutBack) {
  Run(FindCode("10") + "Enter \"20\" F2 snap:message Space snap:again Esc snap:restored");
  EXPECT_EQ(Row(Snap("message"), 25), " Ошибка: Код использован другой записью");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Shown(Snap("again"), kCode), "10");
  EXPECT_EQ(Shown(Snap("restored"), kSurname), "Петров");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "20", "30"}));
}

TEST_F(ChangeTest, RefusedCodeLeavesTheBrowsingPlace) {
  // Browsing by code from 10, a refused 30 must not move the place onto 30.
  EXPECT_EQ(Shown(Run(FindCode("10") + "Enter \"30\" F2 Space Esc" + kForward).frame, kCode), "20");
  EXPECT_EQ(
      Shown(Run(FindCode("10") + "Enter \"30\" F2 Space Tab Tab \"Х\" F2" + kForward).frame, kCode),
      "20");
}

TEST_F(ChangeTest, FreeCodeMovesTheRecordInTheCodeIndex) {
  Run(FindCode("20") + "Enter \"25\" Tab Tab \"Орлов\" F2 snap:changed");
  EXPECT_EQ(Shown(Snap("changed"), kCode), "25");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "25", "30"}));
  EXPECT_EQ(Column(kSurname), (std::vector<std::string>{"Петров", "Орлов", "Жуков"}));
  // The old code is gone from the index, the new one is there; so is the new name.
  Run(FindCode("20") + "snap:old");
  EXPECT_EQ(Row(Snap("old"), 25), " Ошибка: Код не найден");
  const RunResult r = Run(FindCode("25"));
  EXPECT_EQ(Shown(r.frame, kSurname), "Орлов");
  EXPECT_EQ(Shown(Run(FindName("Орлов")).frame, kCode), "25");
}

TEST_F(ChangeTest, AfterAChangedKeyBrowsingStartsOverAtEitherEnd) {
  EXPECT_EQ(Shown(Run(FindCode("20") + "Enter \"25\" F2 " + kForward).frame, kCode), "10");
  EXPECT_EQ(Shown(Run(FindCode("25") + "Enter \"20\" F2 " + kBack).frame, kCode), "30");
  // An unchanged key keeps the place: forward from 20 is 30.
  EXPECT_EQ(Shown(Run(FindCode("20") + "Enter Tab \"Х\" F2 " + kForward).frame, kCode), "30");
}

TEST_F(ChangeTest, EscRestoresTheRecord) {
  Run(FindCode("10") + "Enter \"11\" Tab Tab \"Орлов\" Esc snap:restored");
  EXPECT_EQ(Shown(Snap("restored"), kCode), "10");
  EXPECT_EQ(Column(kSurname), (std::vector<std::string>{"Петров", "Сидоров", "Жуков"}));
}

TEST_F(ChangeTest, DeleteShowsTheRecordThatFollows) {
  Run(FindCode("20") + kDelete + "snap:after");
  EXPECT_EQ(Shown(Snap("after"), kCode), "30");
  EXPECT_EQ(TextAt(Snap("after"), 57, 2, 15), "     2 записи  ");
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "30"}));
  // Deleting the last one shows the one before it.
  Run(FindCode("30") + kDelete + "snap:last");
  EXPECT_EQ(Shown(Snap("last"), kCode), "10");
  // By name, the next name follows: Жуков, [Петров], then nothing is left above.
  Run(FindName("Жуков") + kDelete + "snap:byname");
  EXPECT_EQ(Shown(Snap("byname"), kSurname), "Петров");
}

TEST_F(PhonesTest, DeletingTheOnlyRecordReturnsToTheMainMenu) {
  Run(Add({Phone("1", "Петров")}) + FindCode("1") + kDelete + "snap:empty Space snap:menu");
  EXPECT_EQ(Row(Snap("empty"), 25), " Ошибка: База данных пустая");
  EXPECT_EQ(Beeps(), 0);
  const Frame menu = Snap("menu");
  EXPECT_EQ(Row(menu, 24), " Поиск записи по коду или имени");
  EXPECT_EQ(TextAt(menu, 57, 2, 15), "     0 записей ");
  EXPECT_EQ(Shown(menu, kSurname), "");
  EXPECT_TRUE(Records().empty());
}

TEST_F(PhonesTest, SampleFilesOfTheFirstStart) {
  UseSampleFiles();
  const std::size_t count = Records().size();
  ASSERT_GE(count, 5u);
  Run("snap:start " + FindCode("1001") + "snap:found" + kForward + "snap:next");
  EXPECT_EQ(TextAt(Snap("start"), 57, 2, 15).substr(0, 6), "     " + std::to_string(count));
  EXPECT_EQ(Shown(Snap("found"), kSurname), "Иванов");
  EXPECT_EQ(Shown(Snap("next"), kCode), "1002");
  EXPECT_EQ(Shown(Run(FindName("Петрова")).frame, kCode), "1002");
  // A new entry goes in beside them.
  Run(Add({Phone("9999", "Яковлев")}));
  EXPECT_EQ(Records().size(), count + 1);
}

// Three entries typed in full, then the second found by its code: the
// picture of a browsed record.
TEST_F(PhonesTest, ThreeEntriesTypedAndOneBrowsed) {
  const RunResult r =
      Run("Enter \"101\" Tab \"12.09.24\" Tab \"Петрова\" Tab \"Анна\" Tab \"Сергеевна\" Tab "
          "\"Школа N 57\" Tab \"ул. Садовая, д. 5\" Tab \"кв. 12\" Tab \"234-56-78\" Tab "
          "\"классный руководитель 5 Б\" F2 "
          "\"102\" Tab \"03.10.24\" Tab \"Иванов\" Tab \"Пётр\" Tab \"Ильич\" Tab "
          "\"Дом детского творчества\" Tab \"пр. Мира, д. 17\" Tab Tab \"345-67-89\" Tab "
          "\"кружок робототехники\" Tab \"по вторникам и четвергам\" F2 "
          "\"103\" Tab Tab \"Smith\" Tab \"John\" Tab Tab \"Language school\" Tab "
          "\"Lenina st. 3\" Tab Tab \"456-78-90\" F2 "
          "Esc Right Enter \"102\" Enter snap:browse");
  const Frame f = Snap("browse");
  EXPECT_EQ(Shown(f, kOrganisation), "Дом детского творчества");
  EXPECT_EQ(Shown(f, kNote2), "по вторникам и четвергам");
  EXPECT_EQ(TextAt(f, 57, 2, 15), "     3 записи  ");
  EXPECT_EQ(Row(f, 24), " Изменение полей в данной записи");
  EXPECT_EQ(r.exit_code, kExitScriptExhausted);
}

}  // namespace
}  // namespace parta::phones::testing

namespace parta::phones::testing {
namespace {

// Closing the window while a card is typed in the add or change form and not
// stored asks first, as the picture editor does; a form with nothing typed,
// or a card stored, closes at once.
TEST_F(PhonesTest, ClosingAsksFirstOnlyForACardTypedAndNotStored) {
  Run(Add({Phone("10", "Петров")}));
  struct Case {
    const char* name;
    std::string keys;
    std::deque<Key> answers;
    int exit_code;
    bool asked;
  };
  const Key enter{13, 0}, esc{27, 0};
  const std::string change = "Right Enter \"10\" Enter Enter ";
  const Case cases[] = {
      {"MainMenu", "", {}, kExitWindowClosed, false},
      {"EmptyAddForm", "Enter ", {}, kExitWindowClosed, false},
      {"TypedEnterCloses", "Enter \"12\" Tab Tab \"Сидоров\" ", {enter}, kExitWindowClosed, true},
      {"TypedEscGoesBack", "Enter \"12\" ", {esc}, kExitScriptExhausted, true},
      {"StoredThenEmptyForm", "Enter " + Phone("12", "Сидоров"), {}, kExitWindowClosed, false},
      {"ChangeUntouched", change, {}, kExitWindowClosed, false},
      {"ChangeTyped", change + "Tab Tab \"Орлов\" ", {enter}, kExitWindowClosed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<parta::testing::ClosingWindow>(c.answers);
    const parta::testing::ClosingWindow& w = *window;
    Session session(Settings::headless(drive_c(), c.keys), std::move(window));
    EXPECT_EQ(session.run(program()).exit_code, c.exit_code);
    EXPECT_EQ(w.shown().has_value(), c.asked);
  }
  // Only the card stored with F2 was added; the typed ones closed away are not there.
  EXPECT_EQ(Column(kCode), (std::vector<std::string>{"10", "12"}));
  EXPECT_EQ(Column(kSurname), (std::vector<std::string>{"Петров", "Сидоров"}));
}

}  // namespace
}  // namespace parta::phones::testing
