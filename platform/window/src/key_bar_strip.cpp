#include "key_bar_strip.h"

#include <algorithm>
#include <string_view>

#include "parta/cp866.h"

namespace parta::window {
namespace {

constexpr int kCols = kMaxTextCols;
constexpr int kCellW = 640 / kCols, kRowH = 16;
// Black on light grey; a held key's button white on blue; the bar's black.
constexpr std::uint8_t kButton = 0x70, kLit = 0x1F, kGap = 0x07;

// Always on the bar: what every screen may want.
const KeyBarKey kAlways[] = {{"Enter", "Enter"}, {"Esc", "Esc"}, {"Space", "Пробел"}, {"Up", "↑"},
                             {"Down", "↓"},      {"Left", "←"},  {"Right", "→"}};

// The label in the font's codes: CP866, with the arrows the font draws at
// 18h - 1Bh, and ? for what neither has.
std::string label_codes(std::string_view utf8) {
  std::string out;
  for (const char32_t ch : decode_utf8(utf8).value_or(U"?")) {
    switch (ch) {
      case U'↑':
        out += '\x18';
        break;
      case U'↓':
        out += '\x19';
        break;
      case U'→':
        out += '\x1A';
        break;
      case U'←':
        out += '\x1B';
        break;
      default:
        out += static_cast<char>(unicode_to_cp866(ch).value_or('?'));
    }
  }
  return out;
}

}  // namespace

KeyBarStrip lay_out_buttons(const std::vector<StripButton>& buttons, int max_rows) {
  KeyBarStrip strip;
  Frame f;
  f.text_cols = kCols;
  f.cursor_start = 1, f.cursor_end = 0;  // no cursor
  for (Cell& c : f.cells) c = Cell{' ', kGap};
  int row = 0, col = 0;
  for (const StripButton& b : buttons) {
    std::string text = label_codes(b.label);
    text.resize(std::min<std::size_t>(text.size(), kCols - 2));
    const int cols = static_cast<int>(text.size()) + 2;  // a cell of button either side
    if (col > 0 && (b.new_row || col + cols > kCols)) ++row, col = 0;
    if (row >= std::min(max_rows, kTextRows)) break;
    for (int i = 0; i < cols; ++i) {
      const bool inside = i > 0 && i <= static_cast<int>(text.size());
      f.cell(col + i, row) =
          Cell{static_cast<std::uint8_t>(inside ? text[static_cast<std::size_t>(i - 1)] : ' '),
               b.lit ? kLit : kButton};
    }
    strip.buttons.push_back({b.name, row, col, cols});
    col += cols + 1;  // a cell of the bar between buttons
  }
  strip.rows = strip.buttons.empty() ? 0 : strip.buttons.back().row + 1;
  const Picture screen = render(f, true);
  strip.picture.width = screen.width;
  strip.picture.height = strip.rows * kRowH;
  strip.picture.rgb.assign(
      screen.rgb.begin(),
      screen.rgb.begin() + static_cast<long>(strip.picture.width) * strip.picture.height);
  return strip;
}

KeyBarStrip lay_out_key_bar(const std::vector<KeyBarKey>& keys) {
  std::vector<StripButton> buttons;
  for (const KeyBarKey& k : keys) buttons.push_back({k.name, k.label});
  for (const KeyBarKey& k : kAlways)
    if (std::none_of(keys.begin(), keys.end(),
                     [&](const KeyBarKey& a) { return a.name == k.name; }))
      buttons.push_back({k.name, k.label});
  buttons.push_back({std::string(kKeyboardButton), "Клавиатура"});
  // The keyboard's button stays, in place of the last keys if need be.
  for (;;) {
    KeyBarStrip strip = lay_out_buttons(buttons, kMaxBarRows);
    if (strip.buttons.size() == buttons.size() || buttons.size() < 2) return strip;
    buttons.erase(buttons.begin() + static_cast<long>(strip.buttons.size()) - 1);
  }
}

std::optional<std::string> key_at(const KeyBarStrip& strip, int x, int y) {
  const int row = y / kRowH, col = x / kCellW;
  if (x < 0 || y < 0) return std::nullopt;
  for (const BarButton& b : strip.buttons)
    if (b.row == row && col >= b.col && col < b.col + b.cols) return b.name;
  return std::nullopt;
}

}  // namespace parta::window
