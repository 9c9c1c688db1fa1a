/*
 * Finds this process's SDL window and takes its X window id and display connection, so that sync
 * waits on the very connection SDL sends the window's requests through.
 */
#include "host_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace parta::window::testing {

HostWindow HostWindow::find() {
  // SDL numbers its windows from 1; a host has one.
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w == nullptr) continue;
    SDL_SysWMinfo info;
    // SDL reads the version to learn the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) continue;
    HostWindow found;
    found.sdl = w;
    found.xwindow = info.info.x11.window;
    found.x_ = info.info.x11.display;
    return found;
  }
  return {};
}

void HostWindow::sync() const {
  if (x_ != nullptr) XSync(x_, False);
}

}  // namespace parta::window::testing
