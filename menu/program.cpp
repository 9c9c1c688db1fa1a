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

constexpr int kExitNoMemory = 10;

std::unique_ptr<MenuState> make_state() {
  try {
    return std::make_unique<MenuState>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void run_group(MenuState& s) {
  while (select_in_list(s, List::Group) == keys::kEnter) {
    start_entry(s, s.current_sub_entry());
    draw_menu_screen(s);
  }
}

void run_menu() {
  const std::unique_ptr<MenuState> state = make_state();
  if (!state) {
    MessageBox("Недостаточно памяти"_cp);
    dos::ExitProgram(kExitNoMemory);
  }
  MenuState& s = *state;
  // Closing the window keeps the pupil's changes, as Esc does.
  SetCloseHandler([&s] {
    save_if_modified(s);
    return CloseAction::End;
  });
  s.catalogue.load();
  draw_menu_screen(s);
  for (;;) {
    if (select_in_list(s, List::Main) == keys::kEsc) end_menu(s);
    if (is_group(s.current_main_entry())) {
      run_group(s);
    } else {
      start_entry(s, s.current_main_entry());
      draw_menu_screen(s);
    }
  }
}

}  // namespace

const parta::ProgramInfo& program() {
  static const parta::ProgramInfo info{"menu", "Меню уроков", &run_menu, true};
  return info;
}

}  // namespace parta::menu
