// The window a window host opened, with its X side, found through SDL.
#pragma once

#include <SDL.h>

#include "x_observer.h"

namespace parta::window::testing {

struct HostWindow {
  SDL_Window* sdl = nullptr;
  XWindowId xwindow = 0;

  // The process's X window of SDL; an empty one when there is none.
  static HostWindow find();
  // Waits until the X server has done all the window asked of it so far.
  void sync() const;

 private:
  _XDisplay* x_ = nullptr;
};

}  // namespace parta::window::testing
