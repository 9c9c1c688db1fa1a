// The record screen, the menu bar, the field editor, messages and Ctrl-C.
#include <gtest/gtest.h>

#include "parta/testing/print_fields.h"
#include "phones_fixture.h"

namespace parta::phones::testing {
namespace {

constexpr std::uint8_t kWhiteOnBlue = 0x1F;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kBlackOnWhite = 0x70;

using StartScreen = PhonesTest;

// The script photographs the opening screen, then leaves: Left from Добавить, the first item,
// wraps round to Выход and Enter takes it. The run adds no record, so the sizes below are those of
// three freshly made files.
TEST_F(StartScreen, MakesTheFilesAndDrawsTheRecordWindow) {
  const RunResult r = Run("snap:start Left Enter");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(fs::file_size(file("CUSPR.DAT")), 337u);
  EXPECT_EQ(fs::file_size(file("CUSPR.IXC")), 733u);
  EXPECT_EQ(fs::file_size(file("CUSPR.IXN")), 2189u);

  const Frame f = Snap("start");
  EXPECT_EQ(TextAt(f, 1, 1, 3), "╔══");
  EXPECT_EQ(TextAt(f, 35, 1, 10), "═ Запись ═");
  // The title has its own colour from its leading blank at column 36; column 35 still belongs to
  // the frame line and keeps the frame's colour.
  EXPECT_EQ(At(f, 36, 1).attr, kWhiteOnBlue);
  EXPECT_EQ(At(f, 35, 1).attr, Attr(14, 1));
  EXPECT_EQ(TextAt(f, 80, 21, 1), "╝");
  EXPECT_EQ(TextAt(f, 1, 20, 1), "║");
  EXPECT_EQ(TextAt(f, 57, 2, 15), "     0 записей ");
  EXPECT_EQ(At(f, 57, 2).attr, Attr(15, 2));
  // Labels end one column before their bar; the bar reaches one column past
  // each end of the text.
  struct Place {
    int col, row;
    std::string label;
    int bar_from, bar_to;
  };
  // For the code field the label's five characters fill columns 14 to 18 and the bar runs from 19
  // to 24. That leaves columns 20 to 23 for the text, the width of 4 the editor cases below depend
  // on.
  for (const Place& p : {Place{14, 3, "Код: ", 19, 24}, Place{37, 3, "Дата: ", 43, 52},
                         Place{10, 5, "Фамилия: ", 19, 50}, Place{6, 11, "Организация: ", 19, 60},
                         Place{18, 14, " ", 19, 60}, Place{7, 18, "Примечание: ", 19, 60}}) {
    SCOPED_TRACE(p.label);
    // The CP866 form has one byte per character, so its size is the number of columns to read. The
    // UTF-8 label would give too many, with two bytes for a Cyrillic letter.
    EXPECT_EQ(TextAt(f, p.col, p.row, static_cast<int>(to_cp866(p.label).size())), p.label);
    EXPECT_EQ(At(f, p.col, p.row).attr, kWhiteOnBlue);
    // Looking one column outside each end as well pins the bar's exact width, not just its colour.
    EXPECT_EQ(At(f, p.bar_from - 1, p.row).attr, kWhiteOnBlue);
    EXPECT_EQ(At(f, p.bar_from, p.row).attr, kBlackOnWhite);
    EXPECT_EQ(At(f, p.bar_to, p.row).attr, kBlackOnWhite);
    EXPECT_EQ(At(f, p.bar_to + 1, p.row).attr, kWhiteOnBlue);
  }
  EXPECT_EQ(Row(f, 23), "            Добавить        Найти           Список          Выход");
  // The items start at columns 13, 29, 45 and 61, so one cell there tells whether an item is
  // selected: 0x01 if it is, 0x0F if not.
  EXPECT_EQ(At(f, 13, 23).attr, 0x01);
  EXPECT_EQ(At(f, 29, 23).attr, 0x0F);
  EXPECT_EQ(Row(f, 24), " Добавить новую запись в базу данных");
  EXPECT_EQ(At(f, 80, 24).attr, kWhiteOnBlue);

  // The exit item clears the screen in the colours found at start.
  EXPECT_EQ(Row(r.frame, 1), "");
  EXPECT_EQ(At(r.frame, 40, 12).attr, 0x07);
}

TEST_F(StartScreen, MenuBarWrapsAndShowsEachHelp) {
  // Latin letters match no item text here (all are Cyrillic) and are ignored.
  Run("Left snap:last Right snap:first Right snap:find Right Right Right Right snap:around "
      "\"v\" \"A\" snap:letters Right Right Right Enter");
  EXPECT_EQ(Row(Snap("last"), 24), " Выход из программы");
  EXPECT_EQ(At(Snap("last"), 61, 23).attr, 0x01);
  EXPECT_EQ(At(Snap("last"), 13, 23).attr, 0x0F);
  EXPECT_EQ(Row(Snap("first"), 24), " Добавить новую запись в базу данных");
  EXPECT_EQ(Row(Snap("find"), 24), " Поиск записи по коду или имени");
  EXPECT_EQ(Row(Snap("around"), 24), " Поиск записи по коду или имени");
  EXPECT_EQ(Row(Snap("letters"), 24), " Поиск записи по коду или имени");
}

TEST_F(StartScreen, EmptyDatabaseRefusesFindAndListAndReturnsToAdd) {
  // After the first message Space must put the selection back on Добавить: only from there do two
  // Rights reach Список. From Найти they would reach Выход and end the program instead.
  Run("Right Enter snap:find Space snap:after Right Right Enter snap:list Space snap:again");
  for (const char* name : {"find", "list"}) {
    const Frame f = Snap(name);
    EXPECT_EQ(Row(f, 25), " Ошибка: База данных пустая") << name;
    EXPECT_EQ(At(f, 2, 25).attr, kWhiteOnRed);
  }
  for (const char* name : {"after", "again"}) {
    EXPECT_EQ(Row(Snap(name), 25), "") << name;
    EXPECT_EQ(Row(Snap(name), 24), " Добавить новую запись в базу данных") << name;
  }
  EXPECT_EQ(Beeps(), 0);
  // The message waits with the cursor on its last blank.
  const RunResult r = Run("Right Enter");
  // The message takes 27 columns, so its closing blank is column 28. The frame's cursor counts
  // from 0, while At and TextAt count from 1; hence the added 1.
  EXPECT_EQ(r.frame.cursor_x + 1, 28);
  EXPECT_EQ(r.frame.cursor_y + 1, 25);
}

TEST_F(StartScreen, RecordCountTakesTheRussianEnding) {
  Run(Add({Phone("1", "А")}) + "snap:one " + Add({Phone("2", "Б")}) + "snap:two");
  // The text stays 15 columns wide whatever the ending: запись is one letter shorter than записей,
  // so one more blank follows it and no letter of a longer text is left behind.
  EXPECT_EQ(TextAt(Snap("one"), 57, 2, 15), "     1 запись  ");
  EXPECT_EQ(TextAt(Snap("two"), 57, 2, 15), "     2 записи  ");
}

TEST_F(StartScreen, CtrlCEndsTheProgramAtAnyWait) {
  // The three waits are the menu, a field with text typed into it, and what Найти shows when no
  // record has been stored.
  for (const std::string keys : {"Ctrl+C", "Enter \"12\" Ctrl+C", "Right Enter Ctrl+C"}) {
    SCOPED_TRACE(keys);
    const RunResult r = Run(keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(Row(r.frame, 25), "Program terminated by user");
    EXPECT_EQ(At(r.frame, 1, 25).attr, 0x07);
    EXPECT_EQ(At(r.frame, 79, 25).attr, 0x07);
  }
}

TEST_F(StartScreen, KeyLegendWhileARecordIsEdited) {
  const Frame f = Run("Enter").frame;
  EXPECT_EQ(Row(f, 23), "     ◄─┘-Следующее поле   F2-Добавить запись ESC-Выход   ↓-Вперед↑-Назад");
  EXPECT_EQ(Row(f, 24),
            "     ←-Курсор влево   →-Курсор вправо   ^Y-Удалить строку  DEL-Удалить символ");
  EXPECT_EQ(At(f, 1, 23).attr, Attr(15, 2));
  EXPECT_EQ(At(f, 6, 23).attr, kBlackOnWhite);
  EXPECT_EQ(At(f, 9, 23).attr, Attr(15, 2));
  EXPECT_EQ(At(f, 80, 24).attr, Attr(15, 2));
  // Column 42 is the Y, the second character of the key name, so the whole name has to be
  // highlighted.
  EXPECT_EQ(At(f, 42, 24).attr, kBlackOnWhite);  // ^Y
  // The cursor waits on the code field's first character.
  EXPECT_EQ(f.cursor_x + 1, 20);
  EXPECT_EQ(f.cursor_y + 1, 3);
}

// Keys typed into the code field (width 4) of a new record; the surname
// is filled in after them.
struct EditCase {
  // Becomes the test's name through EditName, so it must be unique and hold only letters, digits
  // and underscores, as GoogleTest requires.
  const char* name;
  const char* keys;
  const char* code;
  int beeps;
};

PARTA_PRINTS_FIELDS(EditCase)

class FieldEditor : public PhonesTest, public ::testing::WithParamInterface<EditCase> {};

// Each case must leave the cursor in the code field: the two Tabs then pass the date and reach the
// surname, and F2 stores the record. Comparing the whole column with a single value also proves
// that exactly one record was stored.
TEST_P(FieldEditor, EditsTheCodeField) {
  const EditCase& c = GetParam();
  Run("Enter " + std::string(c.keys) + " Tab Tab \"Петров\" F2 Esc");
  EXPECT_EQ(Column(kCode), std::vector<std::string>{c.code});
  EXPECT_EQ(Beeps(), c.beeps);
}

// In BackspaceAndDel two Lefts put the cursor after 12; Backspace takes the 2, Del the 3, leaving
// 14. In CtrlKeysMove Ctrl+A goes to the start, Ctrl+D one right, Ctrl+G deletes the 2 and Ctrl+F
// goes to the end, so 134 becomes 1345. Ctrl+Y deletes from the cursor on, so the 1 before it
// stays. A full field beeps at a key typed at its end but silently loses its last character to one
// inserted earlier.
const EditCase kEditCases[] = {
    {"Typed", "\"12\"", "12", 0},
    // Back in a field, the first character replaces its text...
    {"FirstKeyReplaces", "\"12\" Tab Up \"7\"", "7", 0},
    // ...but after a cursor key it is inserted.
    {"CursorKeyThenInsert", "\"12\" Tab Up Home \"7\"", "712", 0},
    {"FullFieldDropsLast", "\"1234\" Tab Up Home \"9\"", "9123", 0},
    {"BeepAtWidth", "\"12345\"", "1234", 1},
    {"Code127Beeps", "\"1\" code:127 \"2\"", "12", 1},
    {"BoxCharacterIgnored", "\"1\" code:176 \"2\"", "12", 0},
    {"CyrillicAccepted", "\"ёЯ\"", "ёЯ", 0},
    {"BackspaceAndDel", "\"1234\" Left Left Backspace Del", "14", 0},
    {"CtrlKeysMove", "\"1234\" Ctrl+A Ctrl+D Ctrl+G Ctrl+F \"5\"", "1345", 0},
    {"CtrlSAndEnd", "\"12\" Ctrl+S \"9\" End \"0\"", "1920", 0},
    {"CtrlY", "\"1234\" Home Right Ctrl+Y \"0\"", "10", 0},
    {"BackspaceAtStart", "\"12\" Home Backspace", "12", 0},
    {"RightStopsAtEnd", "\"12\" Home Right Right Right \"3\"", "123", 0},
};

std::string EditName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Keys, FieldEditor, ::testing::ValuesIn(kEditCases), EditName);

TEST_F(PhonesTest, RecordEditorWrapsAndEnterOnTheLastFieldStores) {
  // Up from the first field goes to the last; Down from the last to the first.
  Run("Enter Up \"заметка\" Down \"5\" Down Down \"Петров\" Up Up Up Enter");
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0][kNote3], "заметка");
  EXPECT_EQ(Records()[0][kCode], "5");
  EXPECT_EQ(Records()[0][kSurname], "Петров");
}

}  // namespace
}  // namespace parta::phones::testing
