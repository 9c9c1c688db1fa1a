// The text screen: modes, the window, colours, output and the cursor.
#include "parta/crt.h"

#include "machine/machine.h"

namespace parta::crt {
namespace {

Frame& screen(Machine& m) { return m.frame; }

// Window bounds are 1-based and inclusive, while frame cells and the cursor are 0-based. A window
// from 1 to 80 is 80 wide and covers cells 0 to 79, which is why loops run from win_left - 1 to
// below win_right.
int window_width(const TextState& t) { return t.win_right - t.win_left + 1; }
int window_height(const TextState& t) { return t.win_bottom - t.win_top + 1; }

// Rows first..last (absolute, 0-based) of the window's columns to blanks.
void blank_rows(Machine& m, int first, int last) {
  const TextState& t = m.text;
  for (int row = first; row <= last; ++row)
    for (int col = t.win_left - 1; col < t.win_right; ++col)
      screen(m).cell(col, row) = Cell{' ', t.attr};
}

void scroll_window_up(Machine& m) {
  const TextState& t = m.text;
  Frame& f = screen(m);
  // Goes from the top down, so each row is read before it is overwritten. In a one-row window
  // nothing is copied and the row is just blanked.
  for (int row = t.win_top - 1; row < t.win_bottom - 1; ++row)
    for (int col = t.win_left - 1; col < t.win_right; ++col)
      f.cell(col, row) = f.cell(col, row + 1);
  blank_rows(m, t.win_bottom - 1, t.win_bottom - 1);
}

void line_feed(Machine& m) {
  Frame& f = screen(m);
  // On the window's last row the text moves up and the cursor stays: with win_bottom 25, that is
  // cursor_y 24.
  if (f.cursor_y + 1 >= m.text.win_bottom)
    scroll_window_up(m);
  else
    ++f.cursor_y;
}

void put(Machine& m, std::uint8_t ch) {
  Frame& f = screen(m);
  const TextState& t = m.text;
  switch (ch) {
    case 7:  // bell: no glyph
      return;
    case 8:
      // Moves the cursor without erasing, and stops at the window's left edge.
      if (f.cursor_x > t.win_left - 1) --f.cursor_x;
      return;
    case 10:
      line_feed(m);
      return;
    case 13:
      f.cursor_x = t.win_left - 1;
      return;
    default:
      break;
  }
  f.cell(f.cursor_x, f.cursor_y) = Cell{ch, t.attr};
  // Wraps as soon as the last column is filled, so a character put in the bottom right cell
  // scrolls the window at once.
  if (++f.cursor_x >= t.win_right) {
    f.cursor_x = t.win_left - 1;
    line_feed(m);
  }
}

// The cursor back inside the window (after a mode or window change).
void home(Machine& m) {
  screen(m).cursor_x = m.text.win_left - 1;
  screen(m).cursor_y = m.text.win_top - 1;
}

// Block coordinates are 1-based and count from the screen's corner, not the window's.
bool valid_block(const Frame& f, int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && left <= right && top <= bottom && right <= f.text_cols &&
         bottom <= kTextRows;
}

}  // namespace

void TextMode(int mode) {
  Machine& m = current_machine();
  const int low = mode & 0xFF;
  // Only the low byte of mode counts, and whatever is not a 40-column mode gets 80 columns.
  enter_text_mode(m, low == BW40 || low == C40 ? 40 : 80);
  m.touched(pace::Kind::ModeSwitch);
}

// Bounds that do not fit the screen leave the window and cursor as they were; accepted ones send
// the cursor to the new top left corner.
void Window(int left, int top, int right, int bottom) {
  Machine& m = current_machine();
  if (left < 1 || top < 1 || left > right || top > bottom || right > screen(m).text_cols ||
      bottom > kTextRows)
    return;
  m.text.win_left = left;
  m.text.win_top = top;
  m.text.win_right = right;
  m.text.win_bottom = bottom;
  home(m);
  m.touched();
}

void ClrScr() {
  Machine& m = current_machine();
  blank_rows(m, m.text.win_top - 1, m.text.win_bottom - 1);
  home(m);
  m.touched(pace::Kind::TextCells, window_width(m.text) * window_height(m.text));
}

void ClrEol() {
  Machine& m = current_machine();
  Frame& f = screen(m);
  // Runs from the cursor to the window's edge and leaves the cursor in place.
  for (int col = f.cursor_x; col < m.text.win_right; ++col)
    f.cell(col, f.cursor_y) = Cell{' ', m.text.attr};
  m.touched(pace::Kind::TextCells, m.text.win_right - f.cursor_x);
}

void GotoXY(int x, int y) {
  Machine& m = current_machine();
  if (x < 1 || y < 1 || x > window_width(m.text) || y > window_height(m.text)) return;
  // x counts from the window: with win_left 10, x 3 gives frame column 11, and WhereX turns 11
  // back into 3.
  screen(m).cursor_x = m.text.win_left - 1 + x - 1;
  screen(m).cursor_y = m.text.win_top - 1 + y - 1;
  m.touched();
}

int WhereX() {
  Machine& m = current_machine();
  return screen(m).cursor_x - (m.text.win_left - 1) + 1;
}

int WhereY() {
  Machine& m = current_machine();
  return screen(m).cursor_y - (m.text.win_top - 1) + 1;
}

void TextColor(int color) {
  TextState& t = current_machine().text;
  // Keeps background bits 4 to 6 and takes the rest from color, bit 7 included: 0x1E with color 4
  // becomes 0x14.
  t.attr = static_cast<std::uint8_t>((t.attr & 0x70) | (color & 0x8F));
}

void TextBackground(int color) {
  TextState& t = current_machine().text;
  // Only three bits of color fit, so 9 gives the same background as 1; bit 7 and the foreground
  // are kept.
  t.attr = static_cast<std::uint8_t>((t.attr & 0x8F) | ((color & 0x07) << 4));
}

std::uint8_t TextAttr() { return current_machine().text.attr; }

void SetTextAttr(std::uint8_t attr) { current_machine().text.attr = attr; }

// Clears the intensity bit of the foreground: 0x0F becomes 0x07.
void LowVideo() { current_machine().text.attr &= 0xF7; }

void NormVideo() {
  TextState& t = current_machine().text;
  t.attr = t.start_attr;
}

// width is a minimum: "abc" with width 5 gets two blanks in front, and longer text is not cut.
void Write(Cp866View text, int width) {
  const std::string_view cp866 = text.bytes();
  Machine& m = current_machine();
  long count = 0;
  for (long pad = static_cast<long>(width) - static_cast<long>(cp866.size()); pad > 0; --pad) {
    put(m, ' ');
    ++count;
  }
  for (char c : cp866) put(m, static_cast<std::uint8_t>(c));
  m.touched(pace::Kind::TextCells, count + static_cast<long>(cp866.size()));
}

void WriteChar(char c) { Write(Cp866View::FromBytes(std::string_view(&c, 1))); }

// Text that exactly fills the row has already wrapped, so the line end then leaves an empty row.
void WriteLn(Cp866View text) {
  Write(text);
  Write("\r\n");
}

// Two bytes per cell, so a full 80 x 25 screen needs 4000. Zero means the block does not fit the
// screen.
std::size_t TextBlockSize(int left, int top, int right, int bottom) {
  if (!valid_block(screen(current_machine()), left, top, right, bottom)) return 0;
  return static_cast<std::size_t>((right - left + 1) * (bottom - top + 1)) * 2;
}

// The caller owns the buffer, which must hold at least TextBlockSize bytes. Cells go row by row,
// character before attribute; a bad block leaves the buffer untouched.
void GetTextBlock(int left, int top, int right, int bottom, void* buffer) {
  const Frame& f = screen(current_machine());
  if (!valid_block(f, left, top, right, bottom)) return;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (int row = top - 1; row < bottom; ++row)
    for (int col = left - 1; col < right; ++col) {
      *out++ = f.cell(col, row).ch;
      *out++ = f.cell(col, row).attr;
    }
}

// Reads the layout GetTextBlock writes. The cursor and the current attribute do not change.
void PutTextBlock(int left, int top, int right, int bottom, const void* buffer) {
  Machine& m = current_machine();
  Frame& f = screen(m);
  if (!valid_block(f, left, top, right, bottom)) return;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  for (int row = top - 1; row < bottom; ++row)
    for (int col = left - 1; col < right; ++col) {
      f.cell(col, row) = Cell{in[0], in[1]};
      in += 2;
    }
  m.touched(pace::Kind::TextCells, (right - left + 1) * (bottom - top + 1));
}

void SetCursorShape(int start_line, int end_line) {
  Machine& m = current_machine();
  screen(m).cursor_start = start_line;
  screen(m).cursor_end = end_line;
  m.touched();
}

}  // namespace parta::crt
