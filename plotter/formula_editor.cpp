/*
 * Edits one formula row in place: each pass highlights the character at the cursor, waits for a
 * key, shows it normal again and applies the key. The work is done on a copy, which replaces the
 * caller's text on Enter alone.
 */
#include "formula_editor.h"

#include "parta/keys.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

constexpr int kTextX = 40;
constexpr std::size_t kLastIndex = kMaxFormulaLength - 1;

bool IsTypable(std::uint8_t code) { return (code >= 32 && code <= 126) || code >= 128; }

void ShowCharAt(const std::string& text, std::size_t c, int y, bool highlighted) {
  // Past the end a blank stands in, so the cursor is visible there too.
  const std::string ch(1, c < text.size() ? text[c] : ' ');
  DrawText(kTextX + 8 * static_cast<int>(c), y, ch, highlighted);
}

// The text followed by one blank, which covers the character a deletion freed.
void Redraw(const std::string& text, int y) { DrawText(kTextX, y, text + ' '); }

}  // namespace

bool EditFormulaLine(int row, std::string& text) {
  const int y = FormulaRowY(row);
  std::string edited = text.substr(0, kMaxFormulaLength);
  // c stays at or below both edited.size() and kLastIndex; insert and erase throw for a position
  // past the end.
  std::size_t c = 0;
  bool insert = true;
  for (;;) {
    ShowCharAt(edited, c, y, true);
    const PressedKey key = ReadWholeKey();
    ShowCharAt(edited, c, y, false);
    if (key.extended) {
      if (key.code == keys::kRight) {
        if (c < edited.size() && c < kLastIndex) ++c;
      } else if (key.code == keys::kLeft) {
        if (c > 0) --c;
      } else if (key.code == keys::kIns) {
        insert = !insert;
      } else if (key.code == keys::kDel) {
        if (c < edited.size()) edited.erase(c, 1);
        Redraw(edited, y);
      }
    } else if (key.code == keys::kBackspace) {
      if (c > 0) {
        --c;
        edited.erase(c, 1);
        Redraw(edited, y);
      }
    } else if (key.code == keys::kEsc) {
      FlashPlotMessage(PlotMessage::InputCancelled);
      return false;
    } else if (key.code == keys::kEnter) {
      text = edited;
      return true;
    } else if (IsTypable(key.code)) {
      // Overwriting removes the character first; at the end of the text there is none, so both
      // modes append.
      if (!insert && c < edited.size()) edited.erase(c, 1);
      edited.insert(c, 1, static_cast<char>(key.code));
      // On a full line the insertion pushes the last character out.
      if (edited.size() > kMaxFormulaLength) edited.resize(kMaxFormulaLength);
      Redraw(edited, y);
      if (c + 1 <= kLastIndex) ++c;
    }
  }
}

}  // namespace parta::plotter
