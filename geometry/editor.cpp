/*
 * Edits the program's lines in a full-screen text mode until Esc. Run prepares the screen once,
 * then loops: numbers and cursor, one key through Act, and the text window again. Changes go
 * straight into the workbench's lines, so leaving keeps them. The cursor is held as a window
 * position (top_, row_, column_), and cursor_line() turns it into an index; operations that add or
 * remove lines must keep that index valid and shift the block marks with the text.
 */
#include "editor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/geometry/keywords.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "text_screen.h"

namespace parta::geometry {
namespace {

constexpr int kWindowRows = 20;
constexpr int kLastColumn = kMaxLineLength - 1;  // where typing leaves the cursor at most

// Screen rows counted from 0, as the layout below is given; crt counts from 1.
void WriteAt0(int column, int row, Cp866View text) { WriteAt(column + 1, row + 1, text); }

// In CP866 the codes 128 to 175 and 224 to 239 are Russian letters; the frame characters between
// them are refused, as are 240 and above.
bool IsPrintable(std::uint8_t c) {
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 175) || (c >= 224 && c <= 239);
}

bool IsLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 175) ||
         (c >= 224 && c <= 239);
}

void DrawKeyColumn(int first_row, int first_keyword) {
  for (int i = 0; i < 10; ++i) {
    SetColours(kGreen, kBlack);
    WriteAt0(61, first_row + i,
             Cp866Text::FromBytes(i < 9 ? "F" + std::to_string(i + 1) + " -" : "F10-"));
    SetColours(kBlack, kBlue);
    WriteAt0(65, first_row + i, KeywordText(first_keyword + i));
  }
}

void DrawFixedScreen() {
  SetColours(kGreen, kBlack);
  WriteAt0(60, 1, ".------------------.");
  for (int row = 2; row <= 22; ++row) {
    WriteAt0(60, row, "│"_cp);
    WriteAt0(79, row, "│"_cp);
  }
  WriteAt0(60, 23, " ------------------ ");
  DrawKeyColumn(2, 1);
  SetColours(kBlack, kBlue);
  WriteAt0(61, 12, "Alt+");
  DrawKeyColumn(13, 11);

  struct Label {
    int column, row;
    const char* key;
    const char* meaning;
  };
  static constexpr Label kLabels[] = {
      {5, 23, "F2-", "встав.стр."},  {19, 23, "F3-", "начало бл."},
      {33, 23, "F4-", "конец бл."},  {46, 23, "F5-", "копиров.бл."},
      {5, 24, "F6-", "перем.бл."},   {18, 24, "F8-", "очистка строки"},
      {37, 24, "F9-", "удал.слово"}, {51, 24, "F10-", "удал.строку"}};
  SetColours(kBlack, kBlue);
  WriteAt0(0, 23, "Ctrl");
  WriteAt0(0, 24, "  + ");
  for (const Label& l : kLabels) {
    SetColours(kBlack, kBlue);
    WriteAt0(l.column, l.row, Cp866View::FromBytes(l.key));
    SetColours(kGreen, kBlack);
    WriteAt0(l.column + static_cast<int>(std::string_view(l.key).size()), l.row,
             to_cp866(l.meaning));
  }
}

// The program is kept at one line or more and the cursor line inside it, because line() indexes
// without a check. column_ may lie past the end of a shorter line after a vertical move, so
// editing steps compare it with length() first.
class Editor {
 public:
  explicit Editor(Workbench& bench) : bench_(bench), lines_(bench.lines) {}

  void Run();

 private:
  int count() const { return static_cast<int>(lines_.size()); }
  int cursor_line() const { return top_ + row_ - 1; }
  std::string& line() { return lines_[static_cast<std::size_t>(cursor_line())]; }
  int length() { return static_cast<int>(line().size()); }
  bool in_block(int index) const { return begin_ <= index && index <= end_; }
  // Also true when the marks are crossed or the block's end has fallen off the program, so copying
  // and moving stay within lines_.
  bool block_empty() const { return end_ < begin_ || end_ >= count() || begin_ < 0; }

  void DrawStatusRow();
  void DrawNumbers();
  void DrawMode();
  void DrawWindow();
  void PlaceCursor();

  bool Act(PressedKey key);  // false on Esc
  void PutChar(char c);
  void InsertKeyword(int number);
  void Enter();
  void InsertLineBefore();
  void DeleteLine();
  void CopyBlock();
  void MoveBlock();
  void MoveDown();
  void MoveUp();
  void Page(int step);

  Workbench& bench_;
  std::vector<std::string>& lines_;
  // Index from 0 of the line in the window's first row; with row_ counted from 1, top_ = 20 and
  // row_ = 3 give index 22.
  int top_ = 0;
  int row_ = 1;
  int column_ = 0;
  // Block marks, both inclusive; 0 and -1 make an empty block.
  int begin_ = 0;
  int end_ = -1;
};

void Editor::DrawStatusRow() {
  SetColours(kBlack, kBlue);
  std::string status = " стр.        поз.   имя:"_cp.bytes();
  status.resize(80, ' ');
  PutCells(1, 1, status);
  WriteAt0(24, 0, bench_.name);
  DrawMode();
}

void Editor::DrawMode() {
  SetColours(kBlack, kBlue);
  WriteAt0(72, 0, bench_.insert ? "вставка"_cp : " замена"_cp);
}

void Editor::DrawNumbers() {
  SetColours(kGreen, kBlack);
  crt::GotoXY(6, 1);
  crt::Write(Cp866Text::FromBytes(std::to_string(cursor_line() + 1)), 3);
  crt::Write("/");
  crt::Write(Cp866Text::FromBytes(std::to_string(count())), 3);
  crt::GotoXY(18, 1);
  crt::Write(Cp866Text::FromBytes(std::to_string(column_ + 1)), 2);
}

void Editor::DrawWindow() {
  for (int r = 0; r < kWindowRows; ++r) {
    const int index = top_ + r;
    std::string text;
    if (index < count()) text = lines_[static_cast<std::size_t>(index)];
    text.resize(kMaxLineLength, ' ');
    if (index < count() && in_block(index))
      SetColours(kBlack, kBlue);
    else
      SetColours(kGreen, kBlack);
    PutCells(1, r + 3, text);
  }
  SetColours(kGreen, kBlack);
}

void Editor::PlaceCursor() { crt::GotoXY(column_ + 1, row_ + 2); }

void Editor::PutChar(char c) {
  std::string& s = line();
  // Past the end of the text the character is appended, not put after a gap.
  column_ = std::min(column_, length());
  const auto at = static_cast<std::size_t>(column_);
  if (!bench_.insert && at < s.size()) s.erase(at, 1);
  s.insert(at, 1, c);
  // In a full line the last character drops out; with the cursor held at the last column, further
  // typing replaces that one cell.
  if (s.size() > kMaxLineLength) s.pop_back();
  if (column_ < kLastColumn) ++column_;
}

// The keywords on their function keys, and the editing keys.
void ShowEditorKeys() {
  static constexpr std::string_view kNames[kKeywordCount] = {
      "F1",     "F2",     "F3",     "F4",     "F5",     "F6",     "F7",
      "F8",     "F9",     "F10",    "Alt+F1", "Alt+F2", "Alt+F3", "Alt+F4",
      "Alt+F5", "Alt+F6", "Alt+F7", "Alt+F8", "Alt+F9", "Alt+F10"};
  std::vector<key_bar::Key> keys;
  // Name i must belong to keyword i + 1, matching the numbers Act derives from the scan codes.
  for (int i = 0; i < kKeywordCount; ++i)
    keys.push_back({kNames[i], KeywordTextUtf8(static_cast<Keyword>(i + 1))});
  for (const key_bar::Key& k : {key_bar::Key{"Enter", "Enter"}, key_bar::Key{"Esc", "Esc"},
                                key_bar::kUp, key_bar::kDown, key_bar::kLeft, key_bar::kRight})
    keys.push_back(k);
  key_bar::Show(keys);
}

void Editor::InsertKeyword(int number) {
  const std::string& word = KeywordText(number).bytes();
  std::string& s = line();
  const auto at = static_cast<std::size_t>(std::min(column_, length()));
  s.insert(at, word);
  if (s.size() > kMaxLineLength) s.resize(kMaxLineLength);
  column_ = std::min(column_ + static_cast<int>(word.size()), kLastColumn);
}

void Editor::MoveDown() {
  if (cursor_line() + 1 >= count()) return;
  if (++row_ > kWindowRows) {
    row_ = kWindowRows;
    ++top_;
  }
}

void Editor::MoveUp() {
  if (row_ > 1) {
    --row_;
  } else if (top_ > 0) {
    --top_;
  }
}

// Opens an empty line below without splitting the current one; in replace mode or with a full
// program it just goes down.
void Editor::Enter() {
  if (!bench_.insert || count() >= kMaxLines) {
    MoveDown();
    return;
  }
  const int l = cursor_line();
  lines_.insert(lines_.begin() + l + 1, std::string());
  // A line opened inside the block joins it: with the block 3 to 5 and the cursor on 4, end_
  // becomes 6.
  if (begin_ > l) ++begin_;
  if (end_ > l) ++end_;
  column_ = 0;
  MoveDown();
}

void Editor::InsertLineBefore() {
  if (!bench_.insert || count() > kMaxLines - 1) return;
  const int l = cursor_line();
  lines_.insert(lines_.begin() + l, std::string());
  // The test is >= because the current line itself moves down: opened at the first line of a block
  // 3 to 5, the new line stays outside and the block is 4 to 6.
  if (begin_ >= l) ++begin_;
  if (end_ >= l) ++end_;
  column_ = 0;
}

void Editor::DeleteLine() {
  // The last remaining line is emptied rather than removed, so line() still has an element to
  // refer to.
  if (count() == 1) {
    lines_.front().clear();
    return;
  }
  const int l = cursor_line();
  lines_.erase(lines_.begin() + l);
  if (begin_ > l) --begin_;
  // Deleting the only line of a block 3 to 3 gives 3 to 2, which is empty.
  if (end_ >= l) --end_;
  if (cursor_line() >= count()) MoveUp();
}

void Editor::CopyBlock() {
  const int l = cursor_line();
  // The cursor may be on the block's first line but not on a later one, where the insertion would
  // split the block.
  if (block_empty() || (l > begin_ && l <= end_)) return;
  const int n = end_ - begin_ + 1;
  if (count() + n > kMaxLines) return;
  // Copied out first, since a vector may not insert a range of its own elements.
  const std::vector<std::string> copy(lines_.begin() + begin_, lines_.begin() + end_ + 1);
  lines_.insert(lines_.begin() + l, copy.begin(), copy.end());
  begin_ = l;
  end_ = l + n - 1;
  column_ = 0;
}

void Editor::MoveBlock() {
  const int l = cursor_line();
  if (block_empty() || (l > begin_ && l <= end_)) return;
  const int n = end_ - begin_ + 1;
  if (count() + n - 1 > kMaxLines) return;
  const std::vector<std::string> block(lines_.begin() + begin_, lines_.begin() + end_ + 1);
  lines_.erase(lines_.begin() + begin_, lines_.begin() + end_ + 1);
  const int at = l <= begin_ ? l : l - n;
  lines_.insert(lines_.begin() + at, block.begin(), block.end());
  begin_ = at;
  end_ = at + n - 1;
  top_ = begin_;
  row_ = 1;
  column_ = 0;
}

void Editor::Page(int step) {
  top_ += step;
  if (top_ < 0) {
    top_ = 0;
    row_ = 1;
  } else if (top_ >= count()) {
    top_ = count() - 1;
    row_ = 1;
  }
  // With 30 lines, paging down from top_ 0, row_ 15 gives top_ 20 and index 34; row_ becomes 10,
  // the last line.
  if (cursor_line() > count() - 1) row_ = count() - top_;
}

bool Editor::Act(PressedKey key) {
  if (!key.extended) {
    const std::uint8_t c = key.code;
    if (c == keys::kEsc) return false;
    if (c == keys::kEnter) {
      Enter();
    } else if (c == keys::kBackspace) {
      if (column_ > 0) {
        --column_;
        if (column_ < length()) line().erase(static_cast<std::size_t>(column_), 1);
      }
    } else if (IsPrintable(c)) {
      PutChar(static_cast<char>(c));
    }
    return true;
  }
  const std::uint8_t scan = key.code;
  if (scan >= keys::kF1 && scan < keys::kF1 + 10) {
    // The ten scan codes run in sequence: F3 gives 3 here, Alt+F3 gives 13 below.
    InsertKeyword(scan - keys::kF1 + 1);
  } else if (scan >= keys::kAltF1 && scan < keys::kAltF1 + 10) {
    InsertKeyword(scan - keys::kAltF1 + 11);
  } else {
    switch (scan) {
      case keys::kLeft:
        if (column_ >= 1) --column_;
        break;
      case keys::kRight:
        if (column_ <= kMaxLineLength - 2 && column_ < length()) ++column_;
        break;
      case keys::kHome:
        column_ = 0;
        break;
      case keys::kEnd:
        if (length() > 0) column_ = length();
        break;
      case keys::kUp:
        MoveUp();
        break;
      case keys::kDown:
        MoveDown();
        break;
      case keys::kPgUp:
        Page(-kWindowRows);
        break;
      case keys::kPgDn:
        Page(kWindowRows);
        break;
      case keys::kIns:
        bench_.insert = !bench_.insert;
        // The loop in Run does not redraw the mode, so it is done here.
        DrawMode();
        break;
      case keys::kDel:
        if (column_ < length()) line().erase(static_cast<std::size_t>(column_), 1);
        break;
      case keys::kCtrlF2:
        InsertLineBefore();
        break;
      case keys::kCtrlF2 + 1:  // Ctrl+F3
        begin_ = cursor_line();
        break;
      case keys::kCtrlF2 + 2:  // Ctrl+F4: marked from the line after the block
        end_ = cursor_line() - 1;
        break;
      case keys::kCtrlF2 + 3:  // Ctrl+F5
        CopyBlock();
        break;
      case keys::kCtrlF2 + 4:  // Ctrl+F6
        MoveBlock();
        break;
      case keys::kCtrlF2 + 6:  // Ctrl+F8
        // Without the test, resize would pad a line that ends before the cursor.
        if (column_ < length()) line().resize(static_cast<std::size_t>(column_));
        break;
      case keys::kCtrlF2 + 7:  // Ctrl+F9
        while (column_ < length() &&
               IsLetter(static_cast<std::uint8_t>(line()[static_cast<std::size_t>(column_)])))
          line().erase(static_cast<std::size_t>(column_), 1);
        break;
      case keys::kCtrlF2 + 8:  // Ctrl+F10
        DeleteLine();
        break;
      case keys::kCtrlHome:
        row_ = 1;
        break;
      case keys::kCtrlEnd:
        row_ = std::min(kWindowRows, count() - top_);
        break;
      case keys::kCtrlPgUp:
        top_ = 0;
        row_ = 1;
        break;
      case keys::kCtrlPgDn:
        top_ = count() - 1;
        row_ = 1;
        break;
      default:
        break;
    }
  }
  return true;
}

void Editor::Run() {
  top_ = bench_.error_code != ErrorCode::None ? bench_.error_line : 0;
  // Cleared only after it is read above; a later opening starts at the top unless the line is set
  // again.
  bench_.error_line = 0;
  column_ = 0;
  crt::TextMode(crt::C80);
  crt::SetCursorShape(6, 7);
  DrawFixedScreen();
  // The clamp below needs count() - 1 to be at least 0, and line() needs an existing element.
  if (lines_.empty()) lines_.emplace_back();
  // The program may have been cleared or shortened since the error.
  top_ = std::clamp(top_, 0, count() - 1);
  row_ = 1;
  begin_ = 0;
  end_ = -1;
  DrawStatusRow();
  DrawWindow();
  for (;;) {
    // Writing the numbers moves the text cursor, so PlaceCursor has to come after.
    DrawNumbers();
    PlaceCursor();
    ShowEditorKeys();
    if (!Act(ReadWholeKey())) break;
    DrawWindow();
  }
  crt::SetCursorShape(0, 0);
  crt::TextMode(crt::C40);
}

}  // namespace

// The cursor position and block marks last for one call; the insert mode stays in bench.
void EditProgram(Workbench& bench) { Editor(bench).Run(); }

}  // namespace parta::geometry
