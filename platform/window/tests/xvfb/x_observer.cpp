/*
 * Looks at an X server through its own connection and answers questions about windows, pixels, the
 * keyboard grab and minimise requests. Most queries are plain round trips, while events selected
 * on the root in the constructor gather in the connection's queue until took_iconify_request
 * empties it. Window lists and properties that Xlib allocates are freed in the method that asked
 * for them.
 */
#include "x_observer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <stdexcept>

namespace parta::window::testing {

XObserver::XObserver(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
  if (x_ == nullptr) throw std::runtime_error("cannot open X display " + display);
  // Client messages sent to the root reach those that watch its children.
  XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  // Once this returns, the server has handled the event selection, so later requests to the root
  // are queued; False keeps events already there.
  XSync(x_, False);
}

XObserver::~XObserver() { XCloseDisplay(x_); }

XBox XObserver::screen() const {
  return {0, 0, DisplayWidth(x_, DefaultScreen(x_)), DisplayHeight(x_, DefaultScreen(x_))};
}

// XQueryTree lists children from the bottom of the stack up, so with several shown windows the
// lowest wins. It looks at direct children of the root and no deeper.
XWindowId XObserver::shown_window() const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XWindowId shown = 0;
  if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) == 0) return 0;
  for (unsigned i = 0; i < count && shown == 0; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(x_, children[i], &a) != 0 && a.map_state == IsViewable)
      shown = children[i];
  }
  if (children != nullptr) XFree(children);
  return shown;
}

// The length 1024 counts 32-bit units, so up to 4096 bytes of title are read. A window without the
// property gives an empty string.
std::string XObserver::title(XWindowId window) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x_, window, XInternAtom(x_, "_NET_WM_NAME", False), 0, 1024,
                                        False, XInternAtom(x_, "UTF8_STRING", False), &type,
                                        &format, &count, &after, &data);
  std::string title;
  if (status == Success && data != nullptr && format == 8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data != nullptr) XFree(data);
  return title;
}

XBox XObserver::place(XWindowId window) const {
  Window root = 0, child = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(x_, window, &root, &x, &y, &w, &h, &border, &depth);
  // XGetGeometry's position is relative to the parent, so it is replaced by the window's origin in
  // root coordinates: at (4, 24) in a borderless frame at (100, 50) it becomes (104, 74).
  XTranslateCoordinates(x_, window, root, 0, 0, &x, &y, &child);
  return {x, y, static_cast<int>(w), static_cast<int>(h)};
}

// Reading from the root captures what is visible there, windows on top included. A failed read
// gives 0, the same value as black.
unsigned long XObserver::screen_pixel(int x, int y) const {
  XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return pixel;
}

// Tests by trying the grab itself and gives it back at once if it succeeds; the sync makes sure
// the release has been handled before returning.
bool XObserver::keyboard_taken() const {
  const int status =
      XGrabKeyboard(x_, DefaultRootWindow(x_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(x_, CurrentTime);
  XSync(x_, False);
  return status == AlreadyGrabbed;
}

bool XObserver::took_iconify_request() {
  XSync(x_, False);  // everything sent before this call is in the queue now
  const Atom change_state = XInternAtom(x_, "WM_CHANGE_STATE", False);
  bool asked = false;
  while (XPending(x_) > 0) {
    XEvent e;
    XNextEvent(x_, &e);
    // The loop goes on after a match so that the queue ends up empty: two requests give one true,
    // and the next call starts afresh.
    asked = asked || (e.type == ClientMessage && e.xclient.message_type == change_state &&
                      e.xclient.data.l[0] == IconicState);
  }
  return asked;
}

namespace {

// Searches depth first, a window before its children, and compares the instance part of WM_CLASS
// (res_name), not the class part. A match that is not viewable does not end the search; its
// children are still tried.
XWindowId find_class(_XDisplay* x, Window under, const std::string& class_name) {
  XClassHint hint{};
  if (XGetClassHint(x, under, &hint) != 0) {
    bool found = hint.res_name != nullptr && class_name == hint.res_name;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    // The client may hold windows of its class that are never shown.
    XWindowAttributes a;
    found = found && XGetWindowAttributes(x, under, &a) != 0 && a.map_state == IsViewable;
    if (found) return under;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, under, &root, &parent, &children, &count) == 0) return 0;
  XWindowId found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = find_class(x, children[i], class_name);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XWindowId XObserver::client_window(const std::string& class_name) const {
  return find_class(x_, DefaultRootWindow(x_), class_name);
}

bool XObserver::viewable(XWindowId window) const {
  XWindowAttributes a;
  return XGetWindowAttributes(x_, window, &a) != 0 && a.map_state == IsViewable;
}

// Polls every 5 ms, 200 tries to a second, so 2 seconds allow 400 tries. The probe starts as a
// child of the root, and a different parent means a window manager has reparented it.
bool XObserver::window_manager_ready(int seconds) const {
  const Window probe = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 8, 8, 0, 0, 0);
  XMapWindow(x_, probe);
  XSync(x_, False);
  bool framed = false;
  for (int waited = 0; !framed && waited < seconds * 200; ++waited) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x_, probe, &root, &parent, &children, &count) != 0)
      framed = parent != DefaultRootWindow(x_);
    if (children != nullptr) XFree(children);
    if (!framed) ::usleep(5'000);
  }
  XDestroyWindow(x_, probe);
  XSync(x_, False);
  return framed;
}

void XObserver::ask_to_close(XWindowId window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(x_, window, False, NoEventMask, &e);
  XSync(x_, False);
}

}  // namespace parta::window::testing
