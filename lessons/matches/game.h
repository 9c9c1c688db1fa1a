// One game: the pupil's moves, the computer's answers, the result.
#pragma once

#include "settings_menu.h"

namespace parta::matches {

// The computer takes its move, or, facing the last match, declares the pupil the winner.
void ComputerMove(Matches& s);

// Plays one game from the settings; Esc during the pupil's move abandons it.
void PlayGame(Matches& s);

}  // namespace parta::matches
