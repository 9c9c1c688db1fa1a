/*
 * Drives the editor with scripted keys and checks it in two ways: by the program it saves, or by
 * the text screen it leaves. Edited covers the first way, and tests of scrolling, colours and the
 * status row read the frame directly. Numbered supplies lines whose text is their own original
 * number, so moved, copied or scrolled lines can be recognised by content. Screen rows and columns
 * count from 1 but the cursor position from 0, and program text starts on row 3, so the first line
 * has cursor_y 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "parta/geometry/program_file.h"

namespace parta::geometry::testing {
namespace {

class Editor : public GeometryTest {
 protected:
  // The program after editing it from a fresh start with `keys`, as saved.
  std::vector<std::string> Edited(const std::string& keys, const std::string& before = "") {
    // Esc leaves the editor for the menu, where SaveKeys writes the result to T.PSN; `before` runs
    // ahead of the editor, for example to load a program.
    Run(before + kOpenEditor + " " + keys + " Esc " + SaveKeys("T"));
    std::vector<std::string> lines;
    // The file holds CP866 bytes, so each line is turned into UTF-8 to compare with the literals
    // of the tests.
    for (const std::string& l : ParseProgramFile(read_file(File("T.PSN")), 0))
      lines.push_back(to_utf8(Cp866View::FromBytes(l)));
    return lines;
  }
  // A loaded program of n lines "1", "2", ... and the keys that open it.
  std::string Numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back(std::to_string(i));
    WriteProgram("N.PSN", lines);
    return LoadKeys("N");
  }
  static std::vector<std::string> Lines(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(std::to_string(n));
    return out;
  }
};

TEST_F(Editor, OpensOnOneEmptyLineWithTheFixedScreen) {
  const Frame f = Run(kOpenEditor).frame;
  EXPECT_EQ(f.text_cols, 80);
  // The line number and the count each take three places, the name starts at column 25, and 48
  // blanks bring the mode word to column 73.
  EXPECT_EQ(RowText(f, 1), " стр.  1/  1 поз. 1 имя:" + std::string(48, ' ') + "вставка");
  EXPECT_EQ(AttrAt(f, 1, 1), kBlackOnBlue);
  EXPECT_EQ(AttrAt(f, 7, 1), kGreenOnBlack);  // the numbers
  EXPECT_EQ(AttrAt(f, 73, 1), kBlackOnBlue);
  EXPECT_EQ(text_at(f, 61, 2, 20), ".------------------.");
  EXPECT_EQ(text_at(f, 61, 3, 19), "│F1 -точка         ");
  EXPECT_EQ(text_at(f, 61, 12, 20), "│F10-перпендикуляр │");
  EXPECT_EQ(text_at(f, 62, 13, 4), "Alt+");
  EXPECT_EQ(text_at(f, 61, 19, 20), "│F6 -принадлежность│");
  EXPECT_EQ(text_at(f, 61, 23, 13), "│F10-стоп    ");
  EXPECT_EQ(text_at(f, 61, 24, 20), " ------------------ ");
  EXPECT_EQ(AttrAt(f, 62, 3), kGreenOnBlack);
  EXPECT_EQ(AttrAt(f, 66, 3), kBlackOnBlue);
  EXPECT_EQ(text_at(f, 1, 24, 60), "Ctrl F2-встав.стр. F3-начало бл. F4-конец бл. F5-копиров.бл.");
  EXPECT_EQ(RowText(f, 25), "  +  F6-перем.бл. F8-очистка строки  F9-удал.слово F10-удал.строку");
  EXPECT_EQ(AttrAt(f, 6, 24), kBlackOnBlue);
  EXPECT_EQ(AttrAt(f, 9, 24), kGreenOnBlack);
  EXPECT_EQ(f.cursor_x, 0);
  EXPECT_EQ(f.cursor_y, 2);
  EXPECT_EQ(f.cursor_start, 6);
}

TEST_F(Editor, KeywordKeysTypingAndEnter) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> lines;
  };
  const std::string sixty(60, 'x');
  // Lines hold at most 60 characters, and at the limit the cursor stays on the last cell: in
  // insert mode a 61st character pushes the last one off, while in overwrite mode "a" and then "b"
  // land on the same cell. Ctrl+F9 removes letters only, so "ab12 cd" becomes "12 cd", and Ctrl+F8
  // then clears from the cursor to the end. Deleting the only line leaves one empty line; deleting
  // the last of several moves the cursor up, so "c" joins "a".
  const Case cases[] = {
      {"keywords", "F2 Enter Alt+F10 Enter Alt+F5 F6", {"отрезок", "стоп", "УГОЛугол"}},
      {"statement", "\"A = \" F1 \" (10, 20)\"", {"A = точка (10, 20)"}},
      {"enter_never_splits", "\"abc\" Left Left Enter \"d\"", {"abc", "d"}},
      {"insert_keeps_sixty", "\"" + sixty + "\" Home \"y\"", {"y" + sixty.substr(0, 59)}},
      {"sixty_first_drops_the_last", "\"" + sixty + "z\"", {sixty.substr(0, 59) + "z"}},
      {"overwrite_stays_at_59", "Ins \"" + sixty + "ab\"", {sixty.substr(0, 59) + "b"}},
      {"overwrite_enter_moves", "\"a\" Enter \"b\" Ins Up Enter \"c\"", {"a", "bc"}},
      {"keyword_cut_at_sixty",
       "\"" + sixty.substr(0, 55) + "\" F5",
       {sixty.substr(0, 55) + "окруж"}},
      {"backspace_del", "\"abcd\" Left Backspace Home Del", {"bd"}},
      {"ctrl_f8_f9", "\"ab12 cd\" Home Ctrl+F9 Right Right Right Ctrl+F8", {"12 "}},
      {"word_of_cyrillic", "\"точка(1)\" Home Ctrl+F9", {"(1)"}},
      {"ctrl_f2_before", "\"a\" Ctrl+F2 \"b\"", {"b", "a"}},
      {"ctrl_f10_only_line", "\"abc\" Ctrl+F10", {""}},
      {"ctrl_f10_deletes", "\"a\" Enter \"b\" Up Ctrl+F10", {"b"}},
      {"ctrl_f10_last_line", "\"a\" Enter \"b\" Ctrl+F10 \"c\"", {"ac"}},
      {"printable_only", "\"a\" Tab code:1 code:176 code:240 code:127 \"b\"", {"ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Edited(c.keys), c.lines);
  }
}

TEST_F(Editor, BlockCopyAndMove) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> lines;
  };
  // Lines 3 - 5 marked (Ctrl+F3 on line 3, Ctrl+F4 on line 6).
  const std::string mark = "Down Down Ctrl+F3 Down Down Down Ctrl+F4 ";
  const Case cases[] = {
      {"copy_before_10", "Down Down Down Down Ctrl+F5",
       Lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 10, 11, 12})},
      {"copy_again_is_the_new_block", "Down Down Down Down Ctrl+F5 Ctrl+F5",
       Lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 3, 4, 5, 10, 11, 12})},
      {"copy_on_first_line", "Up Up Up Ctrl+F5",
       Lines({1, 2, 3, 4, 5, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"copy_inside_does_nothing", "Up Up Ctrl+F5", Lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"move_inside_does_nothing", "Up Up Ctrl+F6", Lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
      {"move_down", "Down Down Down Down Ctrl+F6", Lines({1, 2, 6, 7, 8, 9, 3, 4, 5, 10, 11, 12})},
      {"move_up", "Ctrl+PgUp Ctrl+F6", Lines({3, 4, 5, 1, 2, 6, 7, 8, 9, 10, 11, 12})},
      {"moved_block_shown_from_top", "Down Down Down Down Ctrl+F6 \"x\"",
       Lines({1, 2, 6, 7, 8, 9, 3, 4, 5, 10, 11, 12})},
      {"enter_shifts_the_block",
       "Ctrl+PgUp Enter Down Down Down Down Down Down Down Down Ctrl+F5",
       {"1", "", "2", "3", "4", "5", "6", "7", "8", "3", "4", "5", "9", "10", "11", "12"}},
      {"deletion_shifts_the_block", "Ctrl+PgUp Ctrl+F10 Down Down Down Down Down Down Ctrl+F5",
       Lines({2, 3, 4, 5, 6, 7, 3, 4, 5, 8, 9, 10, 11, 12})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected = c.lines;
    // After the move the cursor is on the block's first line, now the seventh, so the typed "x"
    // lands in front of "3". Lines can only build plain numbers, hence the change here.
    if (std::string(c.name) == "moved_block_shown_from_top") expected[6] = "x3";
    EXPECT_EQ(Edited(mark + c.keys, Numbered(12)), expected);
  }
}

TEST_F(Editor, BlockLinesAreHighlighted) {
  const Frame f = Run(Numbered(12) + kOpenEditor + " Down Ctrl+F3 Down Down Ctrl+F4").frame;
  for (int row = 3; row <= 8; ++row)
    EXPECT_EQ(AttrAt(f, 1, row), row == 4 || row == 5 ? kBlackOnBlue : kGreenOnBlack) << row;
}

TEST_F(Editor, PagingAndJumps) {
  struct Case {
    const char* name;
    std::string keys;
    int top_line;     // the line on the first row, from 1
    int cursor_line;  // from 1
  };
  const std::string row10 = "Down Down Down Down Down Down Down Down Down";
  const Case cases[] = {
      {"pgdn_to_last_page", row10 + " PgDn", 21, 25},
      {"pgdn_then_pgup", row10 + " PgDn PgUp", 1, 5},
      {"pgup_at_top", row10 + " PgUp", 1, 1},
      {"pgdn_past_the_end", "PgDn PgDn", 25, 25},
      {"down_scrolls", row10 + " " + row10 + " Down Down", 2, 21},
      {"up_scrolls_back", row10 + " " + row10 + " Down Down Ctrl+Home Up", 1, 1},
      {"ctrl_end", "Ctrl+End", 1, 20},
      {"ctrl_end_short_page", "Ctrl+PgDn Up Up Ctrl+End", 23, 25},
      {"ctrl_pgdn_pgup", "Ctrl+PgDn Ctrl+PgUp", 1, 1},
      {"down_stops_at_last", "Ctrl+PgDn Down Down", 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame f = Run(Numbered(25) + kOpenEditor + " " + c.keys).frame;
    // The text on the first row is the number of the top line, padded to three characters to cover
    // what a longer number would show.
    EXPECT_EQ(text_at(f, 1, 3, 3),
              std::to_string(c.top_line) + std::string(3 - std::to_string(c.top_line).size(), ' '));
    EXPECT_EQ(f.cursor_y, c.cursor_line - c.top_line + 2);
    EXPECT_EQ(text_at(f, 6, 1, 7),
              (c.cursor_line < 10 ? "  " : " ") + std::to_string(c.cursor_line) + "/ 25");
  }
}

// At 255 lines nothing adds a line: Enter moves down, Ctrl+F2 and a block
// copy do nothing; a move keeps the count and is still allowed.
TEST_F(Editor, TheProgramStopsAt255Lines) {
  const std::string full = Numbered(255);
  struct Case {
    const char* name;
    const char* keys;
    const char* status;  // line and count
    const char* top;     // the text on the first row
  };
  for (const Case c :
       {Case{"enter_moves_down", "Enter Enter", "  3/255", "1  "},
        Case{"ctrl_f2_nothing", "Ctrl+F2 Ctrl+F2", "  1/255", "1  "},
        Case{"copy_refused", "Ctrl+F3 Down Ctrl+F4 Down Ctrl+F5", "  3/255", "1  "},
        Case{"move_allowed", "Ctrl+F3 Down Ctrl+F4 Down Down Ctrl+F6", "  3/255", "1  "}}) {
    SCOPED_TRACE(c.name);
    const Frame f = Run(full + kOpenEditor + " " + c.keys).frame;
    EXPECT_EQ(text_at(f, 6, 1, 7), c.status);
    EXPECT_EQ(text_at(f, 1, 3, 3), c.top);
  }
}

// The line of the last error may be gone by the time the editor opens.
TEST_F(Editor, OpensWithinAProgramShortenedSinceTheError) {
  WriteProgram("E.PSN", {"A = точка (1, 2)", "B = точка (1, 2)", "A = точка (3, 4)"});
  // The run fails on the third line, which defines A again. The final Space must still be unread
  // at that point to answer the wait after the error, since a continuous run also reads waiting
  // keys between lines.
  const std::string failed_run =
      LoadKeys("E") + "Down Down Down Down Enter Space Enter poll:10 Space ";
  const Frame f = Run(failed_run + "Up Up Enter Enter " + kOpenEditor).frame;
  EXPECT_EQ(text_at(f, 6, 1, 7), "  1/  1");
  const Frame at_error = Run(failed_run + kOpenEditor).frame;
  EXPECT_EQ(LineText(at_error, 3), "A = точка (3, 4)");
  EXPECT_EQ(text_at(at_error, 6, 1, 7), "  3/  3");
}

TEST_F(Editor, StatusShowsColumnNameAndMode) {
  WriteProgram("AB1.PSN", {"A = точка (1, 2)"});
  // The line has 16 characters, so End goes to column 17 and Left back to 16, which is cursor_x
  // 15.
  const Frame f = Run(LoadKeys("AB1") + kOpenEditor + " End Left Ins").frame;
  EXPECT_EQ(text_at(f, 18, 1, 2), "16");
  EXPECT_EQ(text_at(f, 25, 1, 7), "AB1.PSN");
  EXPECT_EQ(text_at(f, 73, 1, 7), " замена");
  EXPECT_EQ(f.cursor_x, 15);
}

TEST_F(Editor, RightStopsAtTheLineEnd) {
  // The cursor may stand just behind the last character, so after "ab" further Rights leave it at
  // 2.
  const Frame f = Run(std::string(kOpenEditor) + " \"ab\" Home Right Right Right Right").frame;
  EXPECT_EQ(f.cursor_x, 2);
}

}  // namespace
}  // namespace parta::geometry::testing
