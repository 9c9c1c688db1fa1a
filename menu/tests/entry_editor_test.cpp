/*
 * Drives the entry form with scripted keys and checks it in two ways: by the screen pictures that
 * snap: takes on the way, and by the catalogue file left on the drive. A test writes a catalogue,
 * opens the form with Ins, edits, and leaves with Esc; a further Esc in the main list ends the
 * menu. Edits reach the file only through the save on leaving, so the file is read after run() has
 * returned.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"

namespace parta::menu::testing {
namespace {

// The high half of an attribute is the background, the low half the text colour: 6 is brown, 15 is
// white.
constexpr std::uint8_t kWhiteOnBrown = 0x6F;
constexpr std::uint8_t kWhiteOnBlack = 0x0F;

using EntryEditor = MenuTest;

// Exactly as long as the title field, so one more character meets the limit.
std::string a31() { return std::string(31, 'a'); }

TEST_F(EntryEditor, FormShowsLabelsAndFieldsAndGoesAway) {
  CatalogueImage image;
  image.main(0, {"Урок", "D:\\KROLM", "LESSN1.EXE"});
  write_catalogue(image);
  run("snap:before Ins snap:form Esc snap:after Esc");

  const Frame form = snapshot("form");
  EXPECT_EQ(text_at(form, 8, 12, 1), "╔");
  EXPECT_EQ(text_at(form, 54, 20, 1), "╝");
  EXPECT_EQ(at(form, 8, 12).attr, kWhiteOnBrown);
  // The shadow lies one column left of the frame and one row below it: the frame starts at column
  // 8 and ends at row 20, so this is its corner.
  EXPECT_EQ(at(form, 7, 21).attr, 0x00);  // shadow
  EXPECT_EQ(text_at(form, 10, 14, 12), "Название  : ");
  EXPECT_EQ(text_at(form, 10, 16, 12), "Путь      : ");
  EXPECT_EQ(text_at(form, 10, 18, 12), "Имя файла : ");
  EXPECT_EQ(at(form, 10, 14).attr, kWhiteOnBrown);
  struct FieldCase {
    int row, width;
    const char* text;
  };
  for (const FieldCase c : {FieldCase{14, 31, "Урок"}, FieldCase{16, 31, "D:\\KROLM"},
                            FieldCase{18, 13, "LESSN1.EXE"}}) {
    const std::string text = c.text;
    // The width counts screen cells, size() counts UTF-8 bytes; comparing only the beginning
    // leaves out whatever fills the rest of the field.
    EXPECT_EQ(text_at(form, 22, c.row, c.width).substr(0, text.size()), text);
    for (int col = 22; col < 22 + c.width; ++col)
      EXPECT_EQ(at(form, col, c.row).attr, kWhiteOnBlack) << col << "," << c.row;
    // The cell behind the field has the form's colour again, which fixes the width: the title
    // field covers columns 22 to 52.
    EXPECT_EQ(at(form, 22 + c.width, c.row).attr, kWhiteOnBrown);
  }

  const Frame before = snapshot("before");
  const Frame after = snapshot("after");
  // The form's frame together with its shadow column 7 and shadow row 21.
  for (int row = 12; row <= 21; ++row)
    for (int col = 7; col <= 54; ++col) {
      ASSERT_EQ(at(after, col, row).ch, at(before, col, row).ch) << col << "," << row;
      ASSERT_EQ(at(after, col, row).attr, at(before, col, row).attr) << col << "," << row;
    }
}

TEST_F(EntryEditor, FieldOnScreenFollowsTheText) {
  CatalogueImage image;
  image.main(0, {"ABC", "", ""});
  write_catalogue(image);
  // Right steps behind "A" and Backspace removes it, so "XY" goes in before "BC". End and Left
  // then put the cursor on "C", which Del removes.
  run("Ins Right Backspace snap:erased \"XY\" snap:typed End Left Del snap:deleted Esc Esc");
  EXPECT_EQ(text_at(snapshot("erased"), 22, 14, 4), "BC  ");
  EXPECT_EQ(text_at(snapshot("typed"), 22, 14, 5), "XYBC ");
  EXPECT_EQ(text_at(snapshot("deleted"), 22, 14, 4), "XYB ");
}

// Typing in the title field; the result is what the catalogue file holds.
TEST_F(EntryEditor, InsertModeEditingAndItsAlarms) {
  struct Case {
    std::string title;
    std::string keys;
    std::string expected;
    // How often the speaker sounds: Backspace at the start is refused with one alarm, and Tab, 255
    // and 7 with one each, while Del at the end stays silent.
    int alarms;
  };
  // Typing inside a full field pushes the last character out: "X" after the first of 31 letters
  // leaves "aX" and 29 letters. At the end of a full field the key is refused instead.
  const Case cases[] = {
      {"ABC", "\"X\"", "XABC", 0},
      {"ABC", "End \"D\"", "ABCD", 0},
      {"ABC", "Right Right Right Right \"D\"", "ABCD", 0},  // Right stops behind the text
      {"ABC", "End Left Backspace", "AC", 0},
      {"ABC", "Right Del", "AC", 0},
      {"ABC", "End Del", "ABC", 0},
      {"ABC", "End Home Del", "BC", 0},
      {"ABC", "Backspace", "ABC", 1},
      {"ABC", "Tab code:255 code:7", "ABC", 3},
      {"ABC", "F5 PgDn Ins", "ABC", 0},  // other extended keys: no sound
      {a31(), "Right \"X\"", "aX" + std::string(29, 'a'), 0},
      {a31(), "End \"X\"", a31(), 1},
      {"", "\"Яё ~\"", "Яё ~", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.keys);
    CatalogueImage image;
    image.main(0, {c.title, "C:\\X", "X.EXE"});
    write_catalogue(image);
    // The first Esc closes the form, the second ends the menu and so writes the file.
    EXPECT_EQ(run("Ins " + c.keys + " Esc Esc").exit_code, 10);
    CatalogueImage expected;
    expected.main(0, {c.expected, "C:\\X", "X.EXE"});
    // Comparing the whole file also shows that the path, the file name and the other entries were
    // not touched.
    EXPECT_EQ(read_bytes(index_file()), expected.bytes());
    EXPECT_EQ(alarms(), c.alarms);
  }
}

TEST_F(EntryEditor, FieldLimitIsThirteenForTheFileName) {
  CatalogueImage image;
  image.main(0, {"T", "P", "ABCDEFGH.EXE"});
  write_catalogue(image);
  // Up wraps from the title to the file name. That holds 12 characters, so "1" fits as the
  // thirteenth and "2" is refused with the one alarm.
  run("Ins Up End \"12\" Esc Esc");
  EXPECT_EQ(field_of(read_bytes(index_file()), cat::MainOffset(0), cat::kFileName),
            "ABCDEFGH.EXE1");
  EXPECT_EQ(alarms(), 1);
}

TEST_F(EntryEditor, KeysMoveBetweenFieldsAndWrap) {
  struct Case {
    // The typed "X" marks the field the moves ended in; it lands at the front because a field is
    // entered with the cursor at its start.
    const char* moves;
    const char* title;
    const char* path;
    const char* file;
  };
  for (const Case c : {
           Case{"", "Xt", "p", "f"}, Case{"Enter", "t", "Xp", "f"}, Case{"Down", "t", "Xp", "f"},
           Case{"Up", "t", "p", "Xf"},  // title wraps up to the file name
           Case{"Enter Enter", "t", "p", "Xf"}, Case{"Down Down", "t", "p", "Xf"},
           Case{"Enter Up", "Xt", "p", "f"},
           Case{"Up Down", "Xt", "p", "f"},  // file name wraps down to the title
           Case{"Up Up", "t", "Xp", "f"},
           Case{"Enter Enter Enter", "t", "p", "f"},  // Enter in the file name leaves the form
       }) {
    SCOPED_TRACE(c.moves);
    CatalogueImage image;
    image.main(0, {"t", "p", "f"});
    write_catalogue(image);
    // When the form was left, "X" goes to the main list, which ignores it.
    EXPECT_EQ(run(std::string("Ins ") + c.moves + " \"X\" Esc Esc").exit_code, 10);
    const auto bytes = read_bytes(index_file());
    EXPECT_EQ(field_of(bytes, cat::MainOffset(0), cat::kTitle), c.title);
    EXPECT_EQ(field_of(bytes, cat::MainOffset(0), cat::kPath), c.path);
    EXPECT_EQ(field_of(bytes, cat::MainOffset(0), cat::kFileName), c.file);
  }
}

TEST_F(EntryEditor, EscKeepsTheEditShownInTheListAndGroupListEditsTheSubEntry) {
  CatalogueImage image;
  image.main(0, {"Группа", "[menu]", ""}).sub(0, 2, {"Пункт", "C:\\X", "X.EXE"});
  write_catalogue(image);
  // The first Ins edits main row 0. Enter opens its group, two Downs reach sub row 2, and the text
  // typed there goes before the old title. Of the last two Esc, one leaves the group list and one
  // ends the menu.
  const RunResult r =
      run("Ins End \"!\" Esc snap:main Enter Down Down Ins \"Новый \" Esc snap:group Esc Esc");
  EXPECT_EQ(r.exit_code, 10);
  const auto bytes = read_bytes(index_file());
  EXPECT_EQ(field_of(bytes, cat::MainOffset(0), cat::kTitle), "Группа!");
  EXPECT_EQ(field_of(bytes, cat::SubOffset(0, 2), cat::kTitle), "Новый Пункт");
  EXPECT_EQ(text_at(snapshot("main"), 6, 3, 7), "Группа!");
  // List rows are two lines apart: sub row 2 is at 8 + 2 * 2 = 12.
  EXPECT_EQ(text_at(snapshot("group"), 45, 12, 11), "Новый Пункт");
}

}  // namespace
}  // namespace parta::menu::testing
