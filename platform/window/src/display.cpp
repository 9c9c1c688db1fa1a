/*
 * Draws the program's picture into an SDL window surface and maps mouse points back onto it. A new
 * picture is compared with the stored one, and just the rectangle that differs is scaled and sent;
 * a change of caption, key bar or full screen goes through redraw(), which lays out the window
 * afresh and sends everything. redraw() leaves the layout in box_ and bar_box_, which the partial
 * sends and the mouse lookups rely on, so it has to run after the window changes size.
 */
#include "display.h"

#include <SDL_syswm.h>

#include "parta/cp866.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(PARTA_NO_XLIB)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string_view>

namespace parta::window {
namespace {

constexpr int kPictureW = 640;
constexpr int kPictureH = 400;
constexpr int kDefaultW = 960;
constexpr int kDefaultH = 720;

// The smallest rectangle holding every pixel where the pictures differ.
Box changed_part(const Picture& a, const Picture& b) {
  // The bounds start inside out, so the first differing row sets them through min and max. A
  // single changed pixel at (10, 5) gives l = 10, r = 11, y0 = 5, y1 = 6, and so Box{10, 5, 1, 1}.
  int x0 = kPictureW, x1 = 0, y0 = kPictureH, y1 = 0;
  for (int y = 0; y < kPictureH; ++y) {
    const auto row = static_cast<std::size_t>(y * kPictureW);
    const std::uint32_t* pa = &a.rgb[row];
    const std::uint32_t* pb = &b.rgb[row];
    // Skipping equal rows also lets the two loops below run without a bounds check: a differing
    // pixel is sure to stop them.
    if (std::equal(pa, pa + kPictureW, pb)) continue;
    y0 = std::min(y0, y);
    y1 = y + 1;
    int l = 0, r = kPictureW;
    while (pa[l] == pb[l]) ++l;
    while (pa[r - 1] == pb[r - 1]) --r;
    x0 = std::min(x0, l);
    x1 = std::max(x1, r);
  }
  // No row differed; show() takes the width of 0 as nothing to do.
  if (y1 == 0) return {};
  return Box{x0, y0, x1 - x0, y1 - y0};
}

// "—" becomes "-", for window systems that cannot show the title otherwise.
std::string plain_dashes(const std::string& utf8) {
  constexpr std::string_view kDash = "—";
  std::string plain;
  for (std::size_t i = 0; i < utf8.size();) {
    const bool at_dash = std::string_view(utf8).substr(i, kDash.size()) == kDash;
    plain += at_dash ? '-' : utf8[i];
    i += at_dash ? kDash.size() : 1;
  }
  return plain;
}

// Whether a window manager looks after the window: full screen is then its
// work. A bare X server (a kiosk session, Xvfb) has none, and ignores the
// request for it.
bool managed(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(PARTA_NO_XLIB)
  SDL_SysWMinfo info;
  // SDL reads the version from the struct before it fills in the rest, so this has to come first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return true;
  ::Display* x = info.info.x11.display;
  // True asks for an atom that exists already: None means no client of this server has named it,
  // so no window manager has announced itself.
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data);
  // Success alone is not enough: Xlib also returns it for a missing property, with type None and
  // count 0.
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(PARTA_NO_XLIB)
// Xlib's own handler ends the process on any protocol error. A window that
// is gone while a request to it is under way (the window manager and the
// session ending at once) is no reason to end a pupil's session with an
// error code: such errors are passed over; the others go to that handler.
XErrorHandler xlib_handler = nullptr;

int skip_gone_windows(::Display* x, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  return xlib_handler != nullptr ? xlib_handler(x, e) : 0;
}

#endif

}  // namespace

void pass_over_gone_windows() {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(PARTA_NO_XLIB)
  const XErrorHandler before = XSetErrorHandler(&skip_gone_windows);
  // On a second call the handler in place is already this one; saving it would make
  // skip_gone_windows() call itself without end for other errors.
  if (before != &skip_gone_windows) xlib_handler = before;
#endif
}

Display::Display() {
  window_ = SDL_CreateWindow("Parta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultW,
                             kDefaultH, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr)
    throw std::runtime_error(std::string("cannot open the window (") + SDL_GetError() + "); " +
                             kNoWindowAdvice);
  SDL_SetWindowMinimumSize(window_, kPictureW / 2, kPictureH / 2);
  // A black picture of full size from the start: redraw() scales last_ before show() has ever run,
  // and show() takes its length as the number of pixels to expect.
  last_.width = kPictureW;
  last_.height = kPictureH;
  last_.rgb.assign(static_cast<std::size_t>(kPictureW * kPictureH), 0);
  redraw();
}

Display::~Display() { SDL_DestroyWindow(window_); }

void Display::set_title(const std::string& utf8) {
  // X11 converts the title by the C library's locale, which the process
  // leaves at "C": use the user's locale for the call, and ASCII dashes where
  // even that cannot carry the title.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  // An error left by an earlier SDL call would otherwise look like a failure of this title.
  SDL_ClearError();
  SDL_SetWindowTitle(window_, utf8.c_str());
  if (*SDL_GetError() != '\0') SDL_SetWindowTitle(window_, plain_dashes(utf8).c_str());
  std::setlocale(LC_CTYPE, saved.c_str());
}

void Display::toggle_fullscreen() {
  // Tested first: a window that covers the display by itself has no SDL full screen flag, so the
  // tests below would take it for an ordinary one.
  if (covering_) {
    // Back to the place and size the window had.
    covering_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (managed(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // No one to ask: the window covers its display itself.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) return;
    // Place and size are noted before the window moves and grows, or the way back would lead to
    // the covering size.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    covering_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_RaiseWindow(window_);
  }
  redraw();
}

void Display::leave() {
  SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
  SDL_MinimizeWindow(window_);
}

void Display::come_back() {
  SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  redraw();
}

void Display::show(const Picture& picture) {
  // This keeps the comparison and the copy inside both buffers; a longer rgb is accepted and its
  // tail ignored.
  if (picture.width != kPictureW || picture.height != kPictureH ||
      picture.rgb.size() < last_.rgb.size())
    return;
  const Box part = changed_part(picture, last_);
  if (part.w == 0) return;
  // This goes between the comparison, which needs the old pixels, and paint(), which reads the new
  // ones from last_.
  std::copy(picture.rgb.begin(), picture.rgb.begin() + static_cast<long>(last_.rgb.size()),
            last_.rgb.begin());
  send(scaler_.paint(last_, part, scaled_));
}

// At h = 720 this is 28 pixels; the limits hold below 425 (16) and from 1200 up (48).
int caption_height(int h) { return std::clamp(h / 25, 16, 48); }
int bar_row_height(int h) { return std::clamp(h / 18, 20, 64); }

void Display::set_key_bar(const Picture& bar) {
  if (bar.rgb == bar_.rgb && bar.height == bar_.height) return;
  bar_ = bar;
  redraw();
}

void Display::set_caption(const std::string& utf8) {
  if (utf8 == caption_) return;
  caption_ = utf8;
  caption_cells_ = {};
  if (!caption_.empty()) {
    // Centred in the text screen's first row, light grey on black.
    std::string text = to_cp866(caption_).bytes();
    if (text.size() > static_cast<std::size_t>(kMaxTextCols)) text.resize(kMaxTextCols);
    Frame f;
    f.text_cols = kMaxTextCols;
    f.cursor_start = 1, f.cursor_end = 0;  // no cursor
    // With 80 columns, 11 characters start at column 34; an odd cell left over goes to the right.
    const int first = (kMaxTextCols - static_cast<int>(text.size())) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
      f.cell(first + static_cast<int>(i), 0) = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
    caption_cells_ = render(f, true);
  }
  redraw();
}

void Display::draw_strip(SDL_Surface* surface, const Picture& picture, int top, int h) {
  if (picture.width <= 0 || picture.height <= 0 || h <= 0 || surface->h < top + h) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int w = surface->w;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    // The nearest row, rounded down: 16 picture rows over 28 lines take row 0 for y = 0 and row 15
    // for y = 27, so sy stays below picture.height.
    const int sy = y * picture.height / h;
    for (int x = 0; x < w; ++x)
      row[static_cast<std::size_t>(x)] =
          picture.rgb[static_cast<std::size_t>(sy * picture.width + x * picture.width / w)];
    // Lines are converted one at a time, since the surface may use another pixel format and pad
    // its lines: the next one starts pitch bytes on.
    SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, row.data(), w * 4, surface->format->format,
                      static_cast<std::uint8_t*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(top + y) * surface->pitch,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void Display::redraw() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const int strip = caption_.empty() ? 0 : caption_height(surface->h);
  // bar_ has 16 picture rows to a row of buttons: height 32 in a window 720 high gives 2 * 40 =
  // 80, height 0 no bar.
  const int bar = bar_.height / 16 * bar_row_height(surface->h);
  // The strips lie at the bottom, so the area left begins at (0, 0) and the letterbox's
  // coordinates are the surface's own.
  box_ = letterbox(surface->w, surface->h - strip - bar);
  bar_box_ = Box{0, surface->h - strip - bar, surface->w, bar};
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  // The first text row of the caption's picture.
  if (strip > 0) {
    Picture first = caption_cells_;
    first.height = std::min(first.height, 16);
    draw_strip(surface, first, surface->h - strip, strip);
  }
  if (bar > 0) draw_strip(surface, bar_, bar_box_.y, bar);
  scaler_.resize(kPictureW, kPictureH, box_.w, box_.h);
  scaler_.paint(last_, Box{0, 0, kPictureW, kPictureH}, scaled_);
  send(Box{0, 0, box_.w, box_.h});
  // send() showed the letterbox alone; the strips and black bars reach the screen here.
  SDL_UpdateWindowSurface(window_);
}

bool Display::surface_point(int window_x, int window_y, long& x, long& y) const {
  // Mouse events come in window points, the boxes in surface pixels.
  int points_w = 0, points_h = 0;
  SDL_GetWindowSize(window_, &points_w, &points_h);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || points_w <= 0 || points_h <= 0) return false;
  // With 960 points over 1920 surface pixels, point 100 is pixel 200.
  x = static_cast<long>(window_x) * surface->w / points_w;
  y = static_cast<long>(window_y) * surface->h / points_h;
  return true;
}

bool Display::bar_point(int window_x, int window_y, int& x, int& y) const {
  long sx = 0, sy = 0;
  if (bar_box_.h <= 0 || bar_box_.w <= 0 || !surface_point(window_x, window_y, sx, sy))
    return false;
  sx -= bar_box_.x, sy -= bar_box_.y;
  if (sx < 0 || sy < 0 || sx >= bar_box_.w || sy >= bar_box_.h) return false;
  // Undoes the scaling of draw_strip(): in a strip 80 pixels high for a 32-row picture, sy = 50
  // gives y = 20, in the second row of buttons.
  x = static_cast<int>(sx * bar_.width / bar_box_.w);
  y = static_cast<int>(sy * bar_.height / bar_box_.h);
  return true;
}

bool Display::picture_point(int window_x, int window_y, int& x, int& y) const {
  long sx = 0, sy = 0;
  if (box_.w <= 0 || box_.h <= 0 || !surface_point(window_x, window_y, sx, sy)) return false;
  const long px = sx - box_.x;
  const long py = sy - box_.y;
  // Clamped before scaling, so a point off the picture lands on its edge: in a box 960 wide, px =
  // 1200 becomes 959 and x = 639.
  x = static_cast<int>(std::clamp(px, 0L, static_cast<long>(box_.w) - 1) * kPictureW / box_.w);
  y = static_cast<int>(std::clamp(py, 0L, static_cast<long>(box_.h) - 1) * kPictureH / box_.h);
  return px >= 0 && py >= 0 && px < box_.w && py < box_.h;
}

// Copies a part of the letterbox (box coordinates) into the window surface
// and shows it.
void Display::send(const Box& part) {
  // scaled_ is laid out for the scaler's box; with another box_ width its rows would be read at
  // the wrong stride.
  if (part.w <= 0 || part.h <= 0 || box_.w != scaler_.box_w() || box_.h != scaler_.box_h()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // The window may have shrunk since the last redraw(); the old box is then not drawn, and the
  // next redraw() lays it out again.
  if (surface == nullptr || surface->w < box_.x + box_.w || surface->h < box_.y + box_.h) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int bpp = surface->format->BytesPerPixel;
  auto* dst = static_cast<std::uint8_t*>(surface->pixels) +
              static_cast<std::ptrdiff_t>(box_.y + part.y) * surface->pitch +
              static_cast<std::ptrdiff_t>(box_.x + part.x) * bpp;
  // scaled_ holds the whole letterbox, so the source stride below is box_.w pixels even when part
  // is narrower.
  const std::uint32_t* src = &scaled_[static_cast<std::size_t>(part.y * box_.w + part.x)];
  SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGB888, src, box_.w * 4,
                    surface->format->format, dst, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect rect{box_.x + part.x, box_.y + part.y, part.w, part.h};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

}  // namespace parta::window
