#include "key_bar_strip.h"

#include <algorithm>
#include <string_view>

#include "parta/cp866.h"

namespace parta::window {
namespace {

constexpr int kCols = kMaxTextCols;
constexpr int kCellW = 640 / kCols, kRowH = 16;
constexpr std::uint8_t kButton = 0x70, kGap = 0x07;  // black on light grey; the bar's black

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

KeyBarStrip lay_out_key_bar(const std::vector<KeyBarKey>& keys) {
  std::vector<KeyBarKey> all = keys;
  for (const KeyBarKey& k : kAlways)
    if (std::none_of(all.begin(), all.end(), [&](const KeyBarKey& a) { return a.name == k.name; }))
      all.push_back(k);

  KeyBarStrip strip;
  Frame f;
  f.text_cols = kCols;
  f.cursor_start = 1, f.cursor_end = 0;  // no cursor
  for (Cell& c : f.cells) c = Cell{' ', kGap};
  int row = 0, col = 0;
  for (const KeyBarKey& k : all) {
    std::string text = label_codes(k.label);
    text.resize(std::min<std::size_t>(text.size(), kCols - 2));
    const int cols = static_cast<int>(text.size()) + 2;  // a cell of button either side
    if (col > 0 && col + cols > kCols) ++row, col = 0;
    if (row >= kMaxBarRows) break;
    for (int i = 0; i < cols; ++i) {
      const bool inside = i > 0 && i <= static_cast<int>(text.size());
      f.cell(col + i, row) = Cell{
          static_cast<std::uint8_t>(inside ? text[static_cast<std::size_t>(i - 1)] : ' '), kButton};
    }
    strip.buttons.push_back({k.name, row, col, cols});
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

std::optional<std::string> key_at(const KeyBarStrip& strip, int x, int y) {
  const int row = y / kRowH, col = x / kCellW;
  if (x < 0 || y < 0) return std::nullopt;
  for (const BarButton& b : strip.buttons)
    if (b.row == row && col >= b.col && col < b.col + b.cols) return b.name;
  return std::nullopt;
}

}  // namespace parta::window
