/*
 * Draws a row of choices and moves a blue highlight over it until one is confirmed. The key loop
 * and its select step keep the screen and the caller's index in agreement: a move repaints the old
 * item before it lights the new one.
 */
#include "menu_bar.h"

#include "parta/cardfile/card.h"
#include "parta/crt.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

void WriteItem(const MenuItem& item, int color) {
  SetColors(color, kBlack);
  crt::GotoXY(item.column, 23);
  crt::Write(" " + item.text + " ");
}

void Highlight(const MenuItem& item) {
  WriteItem(item, kBlue);
  SetColors(kWhite, kBlue);
  crt::GotoXY(1, 24);
  crt::ClrEol();
  crt::Write(" " + item.help);
}

}  // namespace

// The list must not be empty and current must be a valid index, since the first highlight and the
// remainders below rely on both.
int RunMenu(const std::vector<MenuItem>& items, int& current) {
  const int count = static_cast<int>(items.size());
  UseWindow(Area::kScreen);
  SetColors(kWhite, kBlack);
  crt::GotoXY(1, 23);
  crt::ClrEol();
  for (const MenuItem& item : items) WriteItem(item, kWhite);
  Highlight(items[static_cast<std::size_t>(current)]);
  const auto select = [&](int next) {
    WriteItem(items[static_cast<std::size_t>(current)], kWhite);
    current = next;
    Highlight(items[static_cast<std::size_t>(current)]);
  };
  for (;;) {
    const PressedKey key = ReadCode();
    if (key == kKeyRight) {
      select((current + 1) % count);
    } else if (key == kKeyLeft) {
      // Adding count first keeps the dividend from going negative: with 4 items, Left from item 0
      // gives (0 + 4 - 1) % 4 = 3.
      select((current + count - 1) % count);
    } else if (key == kKeyEnter) {
      return current;
    } else if (!key.extended) {  // a menu item's first letter
      const char letter = RaiseLatin(static_cast<char>(key.code));
      if (letter < 'A' || letter > 'Z') continue;
      for (int i = 0; i < count; ++i) {
        const Cp866Text& text = items[static_cast<std::size_t>(i)].text;
        if (!text.empty() && text[0] == letter) {
          if (i != current) select(i);
          return current;
        }
      }
    }
  }
}

}  // namespace parta::cardfile
