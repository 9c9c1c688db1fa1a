/*
 * Draws the settings menu and edits the values that a game starts from. The caller's loop moves
 * the highlight and starts an editor with the first step; EditTotal and EditPerMove then read keys
 * themselves until one ends the edit. EditTotal always hands over to EditPerMove, because the most
 * a move may take depends on the total. Tap areas depend on the cursor, so DeclareMenu has to run
 * again after it moves.
 */
#include "settings_menu.h"

#include <vector>

#include "parta/cp866.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "picture.h"
#include "screen_text.h"

namespace parta::matches {

using namespace parta::keys;
namespace {

constexpr int kMenuX = 24, kValueX = 144;

const char* const kMenuTexts[kMenuItems] = {
    " Всего спичек ", " За один ход  ", " Первый ход   ", " И г р а      ", " В ы х о д    ",
};

int ItemRow(int item) { return 128 + 12 * item; }

bool EndsMenuWalk(const PressedKey& key) {
  return key.IsExtended(kUp) || key.IsExtended(kDown) || key.Is(kEnter) || key.Is(kEsc);
}

}  // namespace

void DrawMenuItem(int item, bool selected) {
  DrawField(kMenuX, ItemRow(item), to_cp866(kMenuTexts[item]), selected);
}

void DrawMenu(const Matches& s) {
  for (int item = 0; item < kMenuItems; ++item) DrawMenuItem(item, item == s.cursor);
}

void MoveCursor(Matches& s, int item) {
  DrawMenuItem(s.cursor, false);
  // The second addition is needed because the remainder of a negative number is negative in C++:
  // -1 gives (-1 + 5) % 5 = 4, and 5 gives 0.
  s.cursor = (item % kMenuItems + kMenuItems) % kMenuItems;
  DrawMenuItem(s.cursor, true);
}

void DeclareMenu(const Matches& s) {
  std::vector<pointer::KeyRun> runs;
  constexpr int kValueRight = kValueX + 8 * 3 - 1;
  for (int item = 0; item < kMenuItems; ++item) {
    const int top = ItemRow(item), bottom = top + 7;
    if (item == s.cursor) {
      // Only the first three items have a value to tap. The label's area stops just before the
      // value's, so the two never overlap.
      if (item <= kFirstMoverItem)
        runs.push_back({kValueX, top, kValueRight, bottom, {{true, kRight}}});
      runs.push_back({kMenuX, top, kValueX - 1, bottom, {{false, kEnter}}});
    } else {
      runs.push_back(
          {kMenuX, top, kValueRight, bottom, pointer::Moves(s.cursor, item, kUp, kDown)});
    }
  }
  pointer::Runs(runs);
}

void ShowTotal(const Matches& s) {
  DrawField(kValueX, ItemRow(kTotalItem), TwoDigits(s.settings.total), false);
}

void ShowPerMove(const Matches& s) {
  DrawField(kValueX, ItemRow(kPerMoveItem), TwoDigits(s.settings.per_move), false);
}

void ShowFirstMover(const Matches& s) {
  // Both words have three letters, so each fully covers the other.
  const Cp866Text name = s.settings.first == Mover::Computer ? "МОЙ"_cp : "ВАШ"_cp;
  DrawField(kValueX, ItemRow(kFirstMoverItem), name, false);
}

void EditTotal(Matches& s, int step) {
  // Keeps the total within 5 to 20, cyclically: 15 with step +1 gives 27 % 16 + 5 = 16, and 20
  // gives 32 % 16 + 5 = 5.
  int total = (s.settings.total + step + 11) % 16 + 5;
  for (;;) {
    s.settings.total = static_cast<std::uint8_t>(total);
    ShowTotal(s);
    DrawMatches(total);
    DeclareMenu(s);
    const PressedKey key = ReadFreshKey();
    if (key.IsExtended(kLeft)) {
      // The mask also wraps below zero: from 5, -1 & 15 is 15, which gives 20.
      total = ((total - 6) & 15) + 5;
    } else if (key.IsExtended(kRight)) {
      total = ((total - 4) & 15) + 5;
    } else if (EndsMenuWalk(key)) {
      break;
    }
  }
  MoveCursor(s, kPerMoveItem);
  // Step 0 sets per_move to the new maximum, so a total lowered to 8 gives 5 a move and no larger
  // old value survives.
  EditPerMove(s, 0);
}

void EditPerMove(Matches& s, int step) {
  // At least 2, as the total is never below 5, so the divisions by m are valid.
  const int m = s.settings.total - 3;
  int per_move = (m + m + step - 1) % m + 1;
  s.game.pending_step = 0;
  for (;;) {
    s.settings.per_move = static_cast<std::uint8_t>(per_move);
    ShowPerMove(s);
    DeclareMenu(s);
    const PressedKey key = ReadFreshKey();
    if (key.IsExtended(kLeft)) {
      per_move = (m + per_move - 2) % m + 1;
    } else if (key.IsExtended(kRight)) {
      per_move = (m + per_move) % m + 1;
    } else if (key.IsExtended(kUp)) {
      MoveCursor(s, s.cursor - 1);
      break;
    } else if (key.IsExtended(kDown)) {
      MoveCursor(s, s.cursor + 1);
      break;
    } else if (key.Is(kEnter) || key.Is(kEsc)) {
      break;
    }
  }
}

void ToggleFirstMover(Matches& s) {
  s.settings.first = s.settings.first == Mover::Computer ? Mover::Pupil : Mover::Computer;
  s.game.pending_step = 0;
  ShowFirstMover(s);
}

}  // namespace parta::matches
