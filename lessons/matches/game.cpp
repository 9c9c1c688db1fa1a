/*
 * Plays the take-away game in which whoever takes the last match loses. PlayGame alternates the
 * pupil's choice with ComputerMove, and both work on the shared count of remaining matches.
 * ChooseTake only settles the size of a take; PlayGame subtracts it. The game ends in ComputerMove
 * when the pupil has left one match, and in PlayGame when the pupil takes the last one or presses
 * Esc.
 */
#include "game.h"

#include <utility>
#include <vector>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "picture.h"
#include "screen_text.h"

namespace parta::matches {

using namespace parta::keys;
namespace {

constexpr int kTakeX = 104;
constexpr int kPauseMs = 1000;

// A tap on a match takes it and those right of it: the moves of the take to
// that many, or Enter when it is the take shown; a tap on the take, Enter.
void DeclareTake(const GameState& g, int per_move) {
  std::vector<pointer::KeyRun> runs;
  runs.push_back({kTakeX, kPupilLine, kTakeX + 15, kPupilLine + 7, {{false, kEnter}}});
  for (int take = 1; take <= per_move && take <= g.remaining; ++take) {
    // With 15 left, a take of 3 starts at position 12, x = 40 + 12 * 12 = 184, the leftmost match
    // that would go.
    const int left = kMatchesLeft + kMatchPitch * (g.remaining - take);
    pointer::KeyRun run{left, kMatchesTop, left + kMatchPitch - 1, kMatchesBottom, {}};
    run.keys = take == g.take ? std::vector<PressedKey>{{false, kEnter}}
                              : pointer::Moves(g.take, take, kLeft, kRight);
    runs.push_back(std::move(run));
  }
  pointer::Runs(runs);
}

// Lets the pupil choose a take; false when Esc abandons the game.
bool ChooseTake(Matches& s) {
  GameState& g = s.game;
  const int per_move = s.settings.per_move;
  g.take = 1;
  key_bar::Show({key_bar::kLeft, key_bar::kRight, {"Enter", "Enter"}, {"Esc", "Esc"}});
  for (;;) {
    ShowMessage(kPupilLine, "   Ваш ход "_cp);
    DrawField(kTakeX, kPupilLine, TwoDigits(g.take), true);
    DeclareTake(g, per_move);
    const PressedKey key = ReadFreshKey();
    pointer::Clear();
    if (key.Is(kEnter)) return true;
    if (key.Is(kEsc)) return false;
    if (key.IsExtended(kLeft)) {
      // Cycles through 1 to per_move: with 12 a move, Left from 1 gives 11 % 12 + 1 = 12.
      g.take = (g.take + per_move - 2) % per_move + 1;
    } else if (key.IsExtended(kRight)) {
      g.take = (g.take + per_move) % per_move + 1;
    } else {
      continue;
    }
    // With 3 left, Left from 1 wraps to 12 and is cut to 3, while Right from 3 stays at 3.
    if (g.take > g.remaining) g.take = g.remaining;
  }
}

}  // namespace

void ComputerMove(Matches& s) {
  GameState& g = s.game;
  if (g.remaining <= 1) {
    g.playing = false;
    ShowMessage(kPupilLine, "   Вы выиграли !"_cp);
    return;
  }
  const int per_move = s.settings.per_move;
  // Leaves the pupil one more than a multiple of per_move + 1: with 12 a move, 15 gives 14 % 13 =
  // 1 and leaves 14. The remainder is at most remaining - 1, so a match is always left.
  int take = (g.remaining - 1) % (per_move + 1);
  if (take == 0) take = crt::Random(per_move) + 1;  // a losing count: any move will do
  g.remaining -= take;
  ShowMessage(kComputerLine,
              "   Я беру "_cp + TwoDigits(take) + "  осталось "_cp + TwoDigits(g.remaining));
  DrawMatches(g.remaining);
}

void PlayGame(Matches& s) {
  GameState& g = s.game;
  g.remaining = s.settings.total;
  DrawMatches(g.remaining);
  ClearMessages();
  g.playing = true;
  if (s.settings.first == Mover::Computer) ComputerMove(s);

  while (g.playing) {
    if (!ChooseTake(s)) {
      ClearMessages();
      g.playing = false;
      g.remaining = s.settings.total;
      return;
    }
    g.remaining -= g.take;
    DrawMatches(g.remaining);
    ClearMessages();
    crt::Delay(kPauseMs);
    if (g.remaining > 0) {
      ComputerMove(s);
    } else {
      g.playing = false;
      ShowMessage(kPupilLine, "   Вы проиграли !"_cp);
    }
  }
  // Drawn before the count is reset, so the final position stays on the screen behind the menu.
  DrawMatches(g.remaining);
  g.remaining = s.settings.total;
}

}  // namespace parta::matches
