// The SDL window: shows 640 x 400 pictures letterboxed to 4:3 at any window
// size. Pictures are scaled here and only the part that changed is sent to
// the window, so a blinking cursor costs next to nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "letterbox.h"
#include "parta/frame.h"
#include "scaler.h"

namespace parta::window {

// What a teacher can do when no window can be opened.
inline constexpr const char* kNoWindowAdvice =
    "start Parta from a desktop session (a machine without one needs a desktop installed and "
    "logged in to), or set PARTA_BACKEND=headless to run a key script without a window";

// Before SDL_Init (which keeps the handler it finds, and puts it back as it
// closes the display, when the last requests are sent): X protocol errors
// about a window that is gone are passed over rather than ending the
// process, as Xlib's own handler would.
void pass_over_gone_windows();

class Display {
 public:
  // Opens the window; throws std::runtime_error when it cannot.
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  void set_title(const std::string& utf8);
  // A line of text in a strip below the picture, never over it (a kiosk's
  // window title, with the pupil's name, that full screen hides); empty:
  // no strip.
  void set_caption(const std::string& utf8);
  // A key bar's picture (640 x 16 per row of cells) in a strip between the
  // picture and the caption; an empty picture: no bar.
  void set_key_bar(const Picture& bar);
  void toggle_fullscreen();
  // Gives the keyboard back to the desktop and steps aside (minimised), as
  // the desktop's window switch key would; the grab returns with the focus.
  void leave();
  // Undoes a minimise or hide the desktop did (a kiosk stays on screen):
  // shown, raised and given the focus again.
  void come_back();
  // Shows a new picture (640 x 400).
  void show(const Picture& picture);
  // The picture on screen.
  const Picture& picture() const { return last_; }
  // The window was resized or uncovered: lay out and send everything again.
  void redraw();
  // The point of the picture (640 x 400) under a point of the window; false
  // on the bars beside the picture (x and y then the nearest edge's point).
  bool picture_point(int window_x, int window_y, int& x, int& y) const;
  // The point of the key bar's picture under a point of the window; false
  // off the bar.
  bool bar_point(int window_x, int window_y, int& x, int& y) const;

 private:
  void send(const Box& part);
  // A picture scaled to the window's width over height rows from top.
  void draw_strip(SDL_Surface* surface, const Picture& picture, int top, int height);
  // The window point in surface pixels.
  bool surface_point(int window_x, int window_y, long& x, long& y) const;

  SDL_Window* window_ = nullptr;
  bool covering_ = false;  // full screen without a window manager: see toggle_fullscreen
  Box windowed_;           // the window's place before it covered the display
  Picture last_;
  Box box_;  // the letterbox in the window surface
  Scaler scaler_;
  std::vector<std::uint32_t> scaled_;  // the letterbox's pixels, 0x00RRGGBB
  std::string caption_;
  Picture caption_cells_;  // the caption as the text screen's first row
  Picture bar_;
  Box bar_box_;  // the key bar's strip in the window surface
};

// The caption strip's height in a window of height h (0 without a caption).
int caption_height(int h);
// The height of a row of the key bar's buttons in a window of height h:
// big enough for a finger on a whiteboard.
int bar_row_height(int h);

}  // namespace parta::window
