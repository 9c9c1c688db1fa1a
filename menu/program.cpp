/*
 * Runs the menu as one program: loads the catalogue, draws the screen, then loops between choosing
 * a row and starting it. A start that works ends the program inside StartEntry, so the lines after
 * a StartEntry call run only when the path could not be made current, and redraw the screen that
 * the attempt cleared.
 */
#include <memory>
#include <new>

#include "boxes.h"
#include "list_select.h"
#include "menu.h"
#include "menu_screen.h"
#include "parta/close_request.h"
#include "parta/cp866.h"
#include "parta/dos.h"
#include "parta/keys.h"
#include "start.h"

namespace parta::menu {
namespace {

// The same number that EndMenu exits with.
constexpr int kExitNoMemory = 10;

std::unique_ptr<MenuState> MakeState() {
  try {
    return std::make_unique<MenuState>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void RunGroup(MenuState& s) {
  // Any key but Enter goes back to the main list.
  while (SelectInList(s, List::Group) == keys::kEnter) {
    StartEntry(s, s.CurrentSubEntry());
    DrawMenuScreen(s);
  }
}

void RunMenu() {
  const std::unique_ptr<MenuState> state = MakeState();
  if (!state) {
    MessageBox("Недостаточно памяти"_cp);
    dos::ExitProgram(kExitNoMemory);
  }
  MenuState& s = *state;
  // Closing the window keeps the pupil's changes, as Esc does.
  SetCloseHandler([&s] {
    SaveIfModified(s);
    return CloseAction::End;
  });
  s.catalogue.Load();
  DrawMenuScreen(s);
  for (;;) {
    if (SelectInList(s, List::Main) == keys::kEsc) EndMenu(s);
    if (IsGroup(s.CurrentMainEntry())) {
      RunGroup(s);
    } else {
      StartEntry(s, s.CurrentMainEntry());
      DrawMenuScreen(s);
    }
  }
}

}  // namespace

const parta::ProgramInfo& program() {
  static const parta::ProgramInfo info{"menu", "Меню уроков", &RunMenu, true};
  return info;
}

}  // namespace parta::menu
