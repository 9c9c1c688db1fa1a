/*
 * Checks the program file format and the menu actions that load, save, clear and print a program.
 * The parser and the formatter are first called directly on bytes; the other tests run whole
 * sessions from key scripts and then look at the files, the frame or the exit code. Runs within
 * one test share a directory but no program in memory, so a later run has to load what an earlier
 * one saved. A fault hook set for the file steps outlives the run it was meant for and has to be
 * cleared separately.
 */
#include "parta/geometry/program_file.h"

#include <gtest/gtest.h>

#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry_fixture.h"
#include "parta/dos.h"
#include "parta/testing/closing_window.h"

namespace parta::geometry::testing {
namespace {

// Reading a file's bytes, appended to a program of `existing` lines.
TEST(ProgramFileRead, Tolerant) {
  // `existing` is how many lines the program already holds; `lines` are only those the file adds
  // to it.
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t existing;
    std::vector<std::string> lines;
  };
  const std::string long_line(70, 'a');
  // The count decides how many lines come out: missing ones are empty and surplus ones are
  // dropped. Only its first three characters are read, so "0012" is 001 and gives one line, while
  // "2555" is 255, of which 250 existing lines leave room for 5. Blanks around the digits are
  // accepted, but a blank between them, a sign or a letter gives no lines at all. The strings with
  // a zero byte carry an explicit length, since a plain literal would end at that byte.
  const Case cases[] = {
      {"crlf", "2\r\nab\r\ncd\r\n", 0, {"ab", "cd"}},
      {"lf_only", "2\nab\ncd\n", 0, {"ab", "cd"}},
      {"cr_only", "2\rab\rcd", 0, {"ab", "cd"}},
      {"no_last_line_end", "2\r\nab\r\ncd", 0, {"ab", "cd"}},
      {"fewer_lines_than_count", "3\r\nab\r\n", 0, {"ab", "", ""}},
      {"empty_lines_kept", "3\r\n\r\n\r\nx\r\n", 0, {"", "", "x"}},
      {"more_lines_than_count", "1\r\nab\r\ncd\r\n", 0, {"ab"}},
      {"long_line_cut", "1\r\n" + long_line + "\r\n", 0, {long_line.substr(0, 60)}},
      {"count_of_three_characters", "0012\r\nab\r\n", 0, {"ab"}},
      {"count_cut_to_three", "2555\r\n", 250, {"", "", "", "", ""}},
      {"count_not_a_number", "x2\r\nab\r\n", 0, {}},
      {"count_negative", "-2\r\nab\r\n", 0, {}},
      {"count_with_blanks_after", "2  \r\nab\r\ncd\r\n", 0, {"ab", "cd"}},
      {"count_with_a_blank_before", " 2\r\nab\r\ncd\r\n", 0, {"ab", "cd"}},
      {"count_of_digits_and_blanks", "1 2\r\nab\r\n", 0, {}},
      {"empty_file", "", 0, {}},
      {"limit_of_255", "200\r\n", 100, std::vector<std::string>(155)},
      {"program_full", "3\r\na\r\n", 255, {}},
      {"ctrl_z_ends_the_file", "2\r\nab\x1A\r\ncd\r\n", 0, {"ab", ""}},
      {"control_bytes_kept",
       std::string("1\r\na\0\x07\x08\xFF", 8) + "\r\n",
       0,
       {std::string("a\0\x07\x08\xFF", 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseProgramFile(c.bytes, c.existing), c.lines);
    // Byte by byte, as a slow disk would give it.
    ProgramFileReader reader(c.existing);
    // One byte at a time splits the count and the CR LF pairs between calls, so the reader has to
    // carry its state from one Feed to the next and still give the same lines.
    for (char b : c.bytes) reader.Feed(std::string_view(&b, 1));
    EXPECT_EQ(reader.Finish(), c.lines);
  }
}

TEST(ProgramFileWrite, CountThenLinesWithCrLf) {
  EXPECT_EQ(FormatProgramFile({"a", "", "b c"}), "3\r\na\r\n\r\nb c\r\n");
  EXPECT_EQ(FormatProgramFile({}), "0\r\n");
}

using ProgramFiles = GeometryTest;

TEST_F(ProgramFiles, SaveAndLoadRoundTrip) {
  // F1 types the word "точка", as the bytes expected below show. The closing Esc returns to the
  // menu on item 1, which is where SaveKeys starts counting.
  Run(kOpenEditor +
      std::string(" \"A = \" F1 \" (1, 2)\" Enter \"* note\" Enter \"B=точка(3,4)\" Esc ") +
      SaveKeys("A1"));
  EXPECT_EQ(read_file(File("A1.PSN")),
            to_cp866("3\r\nA = точка (1, 2)\r\n* note\r\nB=точка(3,4)\r\n").bytes());

  // Loading appends: twice gives six lines.
  Run(LoadKeys("A1") + LoadKeys("a1") + SaveKeys("TWICE"));
  // The name in lower case opens the same file, and both loads happen in one run, so 3 + 3 lines
  // are saved.
  EXPECT_EQ(ParseProgramFile(read_file(File("TWICE.PSN")), 0).size(), 6u);
  EXPECT_EQ(read_file(File("TWICE.PSN")).substr(0, 3), "6\r\n");
}

TEST_F(ProgramFiles, LoadStopsAt255Lines) {
  std::vector<std::string> hundred(100, "x"), two_hundred(200, "y");
  WriteProgram("H.PSN", hundred);
  WriteProgram("T.PSN", two_hundred);
  Run(LoadKeys("H") + LoadKeys("T") + SaveKeys("S"));
  const auto lines = ParseProgramFile(read_file(File("S.PSN")), 0);
  // Of 100 + 200 lines only 255 fit: all of H, ending at index 99, then the first 155 of T, ending
  // at index 254.
  ASSERT_EQ(lines.size(), 255u);
  EXPECT_EQ(lines[99], "x");
  EXPECT_EQ(lines[254], "y");
}

TEST_F(ProgramFiles, TheNameIsALetterThenLettersAndDigitsCutToSix) {
  WriteProgram("P.PSN", {"a"});
  struct Case {
    const char* name;
    const char* typed;
    const char* file;
  };
  // Characters that do not fit the rule are skipped and do not end the name: "12X3" loses its
  // leading digits, and "Q-", Left, "Ж9 " leave just Q and 9.
  for (const Case c : {Case{"cut_to_six", "\"ABCDEFGH\"", "ABCDEF.PSN"},
                       Case{"digits_first_ignored", "\"12X3\"", "X3.PSN"},
                       Case{"other_keys_ignored", "\"Q-\" Left \"Ж9 \"", "Q9.PSN"}}) {
    SCOPED_TRACE(c.name);
    Run(LoadKeys("P") + "Down Down Enter " + c.typed + " Enter");
    EXPECT_TRUE(fs::exists(File(c.file)));
  }
  // The name shown while typing, and in the editor afterwards.
  const Frame f = Run(LoadKeys("P") + "Down Down Enter \"ABCDEFGH\"").frame;
  // The question shows all eight letters typed, although the file made from the same name above is
  // ABCDEF.PSN.
  EXPECT_EQ(RowText(f, 22), "СОХРАНЕНИЕ  файл:  ABCDEFGH");
  // A name typed on and on stays on its row.
  const Frame longer =
      Run(LoadKeys("P") + "Down Down Enter \"ABCDEFGH\" " + Repeat("\"x\"", 40)).frame;
  // The name starts at column 20 of 40, so 21 of the 48 characters typed are visible. The empty
  // row 23 and the menu frame's corner still in its place show that the text neither wrapped nor
  // scrolled the screen.
  EXPECT_EQ(RowText(longer, 22), "СОХРАНЕНИЕ  файл:  ABCDEFGHxxxxxxxxxxxxx");
  EXPECT_EQ(RowText(longer, 23), "");
  EXPECT_EQ(text_at(longer, 9, 4, 1), "╔");
  EXPECT_EQ(text_at(Run(LoadKeys("P") + kOpenEditor).frame, 25, 1, 5), "P.PSN");
}

TEST_F(ProgramFiles, EscOrNoNameLeavesEverything) {
  WriteProgram("P.PSN", {"a"});
  // The digit in "\"1\" Enter" is skipped, so that case confirms an empty name, while "\"AB\" Esc"
  // gives up a name that would have been valid.
  for (const char* keys : {"Esc", "Enter", "\"1\" Enter", "\"AB\" Esc"}) {
    SCOPED_TRACE(keys);
    // Giving up a save leaves the highlight on item 3, so two Ups are needed before Enter can open
    // the editor.
    const Frame f = Run(LoadKeys("P") + "Down Down Enter " + keys + " Up Up " + kOpenEditor).frame;
    EXPECT_EQ(LineText(f, 3), "a");
    EXPECT_EQ(text_at(f, 25, 1, 5), "P.PSN");  // the name given last stays
    EXPECT_EQ(fs::directory_iterator(dir_.path())->path().filename(), "P.PSN");
  }
}

TEST_F(ProgramFiles, AFileThatCannotBeOpenedAsksAgain) {
  WriteProgram("P.PSN", {"A = точка (1, 2)"});
  const Frame f = Run("Down Enter \"NONE\" Enter").frame;
  EXPECT_EQ(RowText(f, 22), "      ОШИБКА ОБМЕНА - НАЖМИТЕ ВВОД");
  EXPECT_EQ(f.cursor_x, 1);
  // A key, then the question again; the name typed became the program's.
  const Frame again = Run("Down Enter \"NONE\" Enter Space").frame;
  EXPECT_EQ(RowText(again, 22), " ЗАГРУЗКА   файл:");
  // Space dismisses the message, "P" answers the repeated question, and the last Enter opens the
  // editor from item 1.
  const Frame loaded = Run("Down Enter \"NONE\" Enter Space \"P\" Enter Enter").frame;
  EXPECT_EQ(LineText(loaded, 3), "A = точка (1, 2)");
  EXPECT_EQ(text_at(loaded, 25, 1, 5), "P.PSN");
  const Frame named = Run("Down Enter \"NONE\" Enter Space Esc Enter").frame;
  EXPECT_EQ(text_at(named, 25, 1, 8), "NONE.PSN");
}

TEST_F(ProgramFiles, ControlBytesAreShownAsTheyAre) {
  write_file(File("C.PSN"), std::string("1\na\x08\x0D", 5));  // a lone CR ends the line
  // The length is explicit because of the zero byte before the z.
  write_file(File("D.PSN"), std::string("1\nb\x07\x08\x00z", 7));
  const Frame f = Run(LoadKeys("C") + LoadKeys("D") + kOpenEditor).frame;
  // Cells count from 0, so cell(1, 2) is column 2 of row 3, the first program line. The second
  // line holds b, 07, 08, 00 and z in cells 0 to 4: a backspace or a zero byte takes one cell like
  // a letter and moves nothing.
  EXPECT_EQ(f.cell(0, 2).ch, 'a');
  EXPECT_EQ(f.cell(1, 2).ch, 0x08);
  EXPECT_EQ(f.cell(2, 3).ch, 0x08);
  EXPECT_EQ(f.cell(3, 3).ch, 0x00);
  EXPECT_EQ(f.cell(4, 3).ch, 'z');
  // The border right after the 60 columns of text is still in place. The cast makes the CP866 byte
  // comparable with the cell, as plain char may be signed.
  EXPECT_EQ(f.cell(60, 3).ch, static_cast<std::uint8_t>(to_cp866("│")[0]));
}

class FailingFiles : public GeometryTest {
 protected:
  // The hook does not belong to the fixture object, so it is removed here even when a test ends
  // before its own clearing call; otherwise it would reach into the next test.
  ~FailingFiles() override { dos::SetFaultHook({}); }
  // The n-th step of kind `op` fails with `result` (a DOS code or kShortTransfer).
  static void FailStep(dos::FileOp op, int result, int n = 1) {
    // Everything is captured by value because the hook is called after FailStep has returned. Only
    // steps of kind `op` are counted, and just the n-th fails: with n = 2 the first passes, the
    // second gives `result`, and the third passes again.
    dos::SetFaultHook([=, seen = 0](dos::FileOp o) mutable {
      if (o != op) return 0;
      return ++seen == n ? result : 0;
    });
  }
};

// A read error after the open: the message, and the program as it was.
TEST_F(FailingFiles, AReadErrorLosesNothing) {
  WriteProgram("P.PSN", {"first"});
  WriteProgram("Q.PSN", {"second", "third"});
  for (int result : {5, dos::kShortTransfer}) {
    SCOPED_TRACE(result);
    // The snapshot keeps the message in message.txt before Space dismisses it. Esc then leaves the
    // repeated question, so that SaveKeys starts from item 1.
    std::string keys = LoadKeys("P") + "Down Enter \"Q\" Enter snap:message Space Esc ";
    // A short read brings up no message to dismiss, so the second file is loaded with the ordinary
    // keys. The extra load question is left by Esc, again on item 1.
    if (result == dos::kShortTransfer) keys = LoadKeys("P") + LoadKeys("Q") + "Down Enter Esc ";
    FailStep(dos::FileOp::Read, result, 2);  // the first read is P's
    const Frame f = Run(keys + SaveKeys("OUT")).frame;
    dos::SetFaultHook({});
    const std::vector<std::string> lines = ParseProgramFile(read_file(File("OUT.PSN")), 0);
    if (result == 5) {
      EXPECT_EQ(lines, std::vector<std::string>{"first"});
      EXPECT_NE(read_file(File("message.txt")).find(to_utf8("ОШИБКА ОБМЕНА"_cp)),
                std::string::npos);
    } else {
      // Half of a read is still a read: the rest comes with the next one.
      EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
    }
  }
}

// A save that fails on the way leaves the file that was there before.
TEST_F(FailingFiles, AFailedSaveKeepsTheOldFile) {
  WriteProgram("OLD.PSN", {"old line"});
  const std::string old_bytes = read_file(File("OLD.PSN"));
  struct Case {
    const char* name;
    dos::FileOp op;
    int result;
  };
  // These faults hit the save at three different steps: creating the file, writing it, and closing
  // it after the bytes have been written. The outcome has to be the same for all of them.
  for (const Case c : {Case{"create", dos::FileOp::Create, 5}, Case{"write", dos::FileOp::Write, 5},
                       Case{"short_write", dos::FileOp::Write, dos::kShortTransfer},
                       Case{"close", dos::FileOp::Close, 6}}) {
    SCOPED_TRACE(c.name);
    FailStep(c.op, c.result, c.op == dos::FileOp::Close ? 2 : 1);  // the load closes first
    const Frame f =
        Run(LoadKeys("OLD") + kOpenEditor + " \"new \" Esc Down Down Enter \"OLD\" Enter").frame;
    dos::SetFaultHook({});
    EXPECT_EQ(RowText(f, 22), "      ОШИБКА ОБМЕНА - НАЖМИТЕ ВВОД");
    EXPECT_EQ(read_file(File("OLD.PSN")), old_bytes);
    // A single directory entry means that the failed save left no partial or temporary file beside
    // OLD.PSN.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
  }
  // Saving again after the key keeps trying and then succeeds.
  FailStep(dos::FileOp::Write, 5);
  // The hook fails only the first write, so the second attempt in the same run goes through. Space
  // dismisses the message, and the name has to be typed again.
  Run(LoadKeys("OLD") + kOpenEditor +
      " \"new \" Esc Down Down Enter \"OLD\" Enter Space \"OLD\" Enter");
  dos::SetFaultHook({});
  EXPECT_EQ(read_file(File("OLD.PSN")), to_cp866("1\r\nnew old line\r\n").bytes());
}

// A new program saved on a full disk is not left cut for a later load: the
// message, and no file at all.
TEST_F(FailingFiles, AFailedSaveOfANewProgramLeavesNoFile) {
  // A short write counts as a failed save, unlike a short read, which is simply continued.
  FailStep(dos::FileOp::Write, dos::kShortTransfer);
  const Frame f =
      Run(std::string(kOpenEditor) + " \"line\" Esc Down Down Enter \"NEW\" Enter").frame;
  dos::SetFaultHook({});
  EXPECT_EQ(RowText(f, 22), "      ОШИБКА ОБМЕНА - НАЖМИТЕ ВВОД");
  EXPECT_FALSE(fs::exists(File("NEW.PSN")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 0);
}

TEST_F(ProgramFiles, AReadOnlyFileIsNotReplaced) {
  WriteProgram("RO.PSN", {"kept"});
  // By default fs::permissions replaces the whole set, so nothing but the owner's read permission
  // remains. Renaming another file over this one would not need write permission on it under
  // POSIX, so the test also catches a save that replaces the file that way.
  fs::permissions(File("RO.PSN"), fs::perms::owner_read);
  const Frame f =
      Run(std::string(kOpenEditor) + " \"x\" Esc " + "Down Down Enter \"RO\" Enter").frame;
  EXPECT_EQ(RowText(f, 22), "      ОШИБКА ОБМЕНА - НАЖМИТЕ ВВОД");
  EXPECT_EQ(read_file(File("RO.PSN")), "1\r\nkept\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(ProgramFiles, ClearNeedsEnter) {
  WriteProgram("P.PSN", {"a", "b"});
  const Frame asked = Run(LoadKeys("P") + "Up Up Enter").frame;
  EXPECT_EQ(RowText(asked, 22), "       ДЛЯ СТИРАНИЯ НАЖМИТЕ ВВОД");
  EXPECT_EQ(asked.cursor_x, 2);
  // Space at the question keeps the program and returns to item 1, where the last Enter opens the
  // editor.
  const Frame kept = Run(LoadKeys("P") + "Up Up Enter Space Enter").frame;
  EXPECT_EQ(LineText(kept, 4), "b");
  const Frame erased = Run(LoadKeys("P") + "Up Up Enter Enter Enter").frame;
  // The editor shows a cleared program as one empty line, so the position reads 1 of 1 and not 0
  // of 0.
  EXPECT_EQ(text_at(erased, 6, 1, 7), "  1/  1");
  EXPECT_EQ(LineText(erased, 3), "");
  EXPECT_EQ(text_at(erased, 25, 1, 5), "P.PSN");  // the name stays
}

using Printing = GeometryTest;

TEST_F(Printing, TheListingByteForByte) {
  WriteProgram("P.PSN", {"A = точка (1, 2)", "B = точка (3, 4)"});
  printer_ = File("printed.bin").string();
  Run(LoadKeys("P") + "Down Down Down Enter " + kLeave);
  // The listing numbers its lines from 0 in three columns, whereas the editor counts from 1.
  EXPECT_EQ(
      read_file(File("printed.bin")),
      to_cp866("***** PROGRAM P.PSN\r\n  0 A = точка (1, 2)\r\n  1 B = точка (3, 4)\r\n").bytes());
  // Without a name the heading ends with the single blank.
  fs::remove(File("printed.bin"));
  // A program that was never named has a single blank as its name. The heading puts its own blank
  // before it, hence two before the CR LF, and no lines follow.
  Run("Down Down Down Enter");
  EXPECT_EQ(read_file(File("printed.bin")), "***** PROGRAM  \r\n");
}

TEST_F(Printing, PrinterNotReady) {
  printer_ = "offline";
  const Frame f = Run("Down Down Down Enter").frame;
  EXPECT_EQ(RowText(f, 22), "  ПРИНТЕР НЕ ГОТОВ. НАЖМИТЕ ВВОД");
  EXPECT_EQ(AttrAt(f, 1, 22), kBlueOnRed);
  const Frame after = Run("Down Down Down Enter Space").frame;
  EXPECT_EQ(RowText(after, 22), "");
  EXPECT_EQ(AttrAt(after, 13, 12), kBlackOnBlue);  // back on item 4
}

}  // namespace
}  // namespace parta::geometry::testing

namespace parta::geometry::testing {
namespace {

// Closing the window asks first only while typed text is in no file.
TEST_F(ProgramFiles, ClosingTheWindowAsksForUnsavedText) {
  WriteProgram("P.PSN", {"A = точка (1, 2)"});
  struct Case {
    const char* name;
    std::string keys;
    bool asked;
  };
  const std::string typed = std::string(kOpenEditor) + " \"B = \" F1 \" (3, 4)\" Esc ";
  // Loading appends, so text typed before a load is still unsaved after it. Clearing leaves
  // nothing to lose, and in the last case the digit gives an empty name, so nothing is saved.
  const Case cases[] = {
      {"nothing_typed", "", false},
      {"editor_opened_only", std::string(kOpenEditor) + " Esc", false},
      {"typed", typed, true},
      {"typed_still_in_the_editor", std::string(kOpenEditor) + " \"B\"", true},
      {"typed_and_saved", typed + SaveKeys("S"), false},
      {"loaded", LoadKeys("P"), false},
      {"loaded_then_typed", LoadKeys("P") + typed, true},
      {"typed_then_loaded", typed + LoadKeys("P"), true},
      {"typed_then_cleared", typed + "Up Up Enter Enter", false},
      {"save_given_up", typed + "Down Down Enter \"1\" Enter Up Up", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<parta::testing::ClosingWindow>(std::deque<Key>{{13, 0}});
    // The reference is taken before the move, which leaves `window` empty, and is read while the
    // session is still alive.
    const parta::testing::ClosingWindow& w = *window;
    Session session(Settings::headless(dir_.path(), c.keys), std::move(window));
    // The run ends by the closed window in all cases, because Enter (13) is waiting as the answer
    // wherever the question comes up.
    EXPECT_EQ(session.run(program()).exit_code, kExitWindowClosed);
    EXPECT_EQ(w.shown().has_value(), c.asked);
  }
  // Esc at the question goes back to the program.
  auto window = std::make_unique<parta::testing::ClosingWindow>(std::deque<Key>{{27, 0}});
  Session session(Settings::headless(dir_.path(), typed), std::move(window));
  // The session carries on after Esc and ends only because the script has no more keys.
  EXPECT_EQ(session.run(program()).exit_code, kExitScriptExhausted);
}

}  // namespace
}  // namespace parta::geometry::testing
