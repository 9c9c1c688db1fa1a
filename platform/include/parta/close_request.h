// Closing the window while a program runs. By default the program ends at
// once, as if the machine were switched off. A program that holds work the
// pupil would lose says what to do with a close request: finish the work
// itself (the menu saves its catalogue) and end, or have the platform ask
// the pupil first.
#pragma once

#include <functional>

namespace parta {

enum class CloseAction {
  End,       // end the run now (exit code 254)
  AskFirst,  // ask "close without saving?": Enter closes, Esc goes back
};

// The program's answer to a close request, asked when one comes (during a
// key wait or while the program draws). Holds for the rest of the run; an
// empty handler restores the default.
void SetCloseHandler(std::function<CloseAction()> handler);

}  // namespace parta
