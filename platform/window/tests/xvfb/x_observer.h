// A second client of the X server, looking at a window from outside as the
// desktop would: where it is, whether it holds the keyboard, whether it asked
// to be minimised; and asking it to close as a window manager does.
#pragma once

#include <string>

// Xlib stays out of this header: its macros clash with the test framework's.
struct _XDisplay;

namespace parta::window::testing {

using XWindowId = unsigned long;  // an X Window

struct XBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const XBox&) const = default;
};

class XObserver {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit XObserver(const std::string& display);
  ~XObserver();
  XObserver(const XObserver&) = delete;
  XObserver& operator=(const XObserver&) = delete;

  XBox screen() const;
  // The first window shown on the screen; 0 while there is none.
  XWindowId shown_window() const;
  // The window's title (_NET_WM_NAME, UTF-8).
  std::string title(XWindowId window) const;
  // The window's place on the screen.
  XBox place(XWindowId window) const;
  // Another client holds the keyboard grab (this one cannot take it).
  bool keyboard_taken() const;
  // The window asked to be minimised since the last call (the ICCCM request
  // goes to the root window, where no window manager answers it here).
  bool took_iconify_request();
  // A client's shown window by its WM_CLASS name, anywhere below the root
  // (a window manager puts it in a frame); 0 while there is none.
  XWindowId client_window(const std::string& class_name) const;
  // The window is mapped and all its ancestors are (not minimised).
  bool viewable(XWindowId window) const;
  // A window manager runs and looks after new windows: a window of this
  // client, mapped, is put into a frame within the time (then destroyed).
  bool window_manager_ready(int seconds) const;
  // The colour (0xRRGGBB) of a point of the screen.
  unsigned long screen_pixel(int x, int y) const;
  // The window manager's close: WM_DELETE_WINDOW.
  void ask_to_close(XWindowId window);

 private:
  _XDisplay* x_;
};

}  // namespace parta::window::testing
