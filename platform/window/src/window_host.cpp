// The window host: one SDL window for a session of programs, the backend of
// the platform's live host. It hands SDL's events to the live host and shows
// the pictures, the title and the tones it gets.
#include "parta/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "display.h"
#include "frame_log.h"
#include "key_bar_strip.h"
#include "key_positions.h"
#include "on_screen_keyboard.h"
#include "parta/live_host.h"
#include "screenshot.h"
#include "speaker.h"

namespace parta {
namespace {

using timing::Clock;

// The longest an SDL wait sleeps before the loop looks at its clocks again.
constexpr long kMaxWaitMs = 1000;

// SDL video for the lifetime of the host.
class SdlVideo {
 public:
  SdlVideo() {
    // Without a display to name, SDL would only try its drivers in turn and
    // print their complaints; the answer is known already.
    const auto set = [](const char* name) {
      const char* v = SDL_getenv(name);
      return v != nullptr && *v != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
      throw std::runtime_error(std::string("no display for the window; ") +
                               window::kNoWindowAdvice);
    window::pass_over_gone_windows();
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The tap that brings the window forward is a tap on the programs too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The display sends only what changed; a texture framebuffer would
    // upload the whole window every time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot open the window (") + SDL_GetError() + "); " +
                               window::kNoWindowAdvice);
    // With no display SDL falls back to drawing nowhere, and the program
    // would wait for keys no one can press.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
      SDL_Quit();
      throw std::runtime_error(std::string("no display for the window; ") +
                               window::kNoWindowAdvice);
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class WindowBackend final : public LiveBackend {
 public:
  explicit WindowBackend(const Settings& settings)
      : screenshot_dir_(settings.data_dir / "screenshots"),
        kiosk_(settings.kiosk),
        keybar_(settings.keybar) {
    SDL_StartTextInput();
    if (keybar_) key_bar({});
  }

  void sleep_until(Clock::time_point until) override {
    const Clock::time_point now = Clock::now();
    if (until <= now) return;
    const long left =
        until == Clock::time_point::max()
            ? kMaxWaitMs
            : std::min<long>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count(),
                             kMaxWaitMs);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(left));  // leaves the event queued
  }

  void take_events(LiveInput& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) handle(e, input);
    if (exposed_) display_.redraw();
    exposed_ = false;
  }

  void show(const Picture& picture, std::uint64_t, bool) override {
    picture_ = &picture;
    compose();
    window::note_frame_shown();
  }

  void cover(const Overlay& overlay) override {
    overlay_ = overlay;
    compose();
  }

  void set_title(const std::string& utf8) override {
    display_.set_title(utf8);
    // The keyboard's letters follow the layout the title shows.
    const bool russian = utf8.find("[Рус]") != std::string::npos;
    if (russian != russian_) {
      russian_ = russian;
      if (board_open_) lay_out_strip();
    }
    // Full screen hides the title, and with it the pupil's name.
    if (kiosk_) display_.set_caption(utf8);
  }

  void tone(int hz) override {
    if (hz > 0)
      speaker_.tone(hz);
    else
      speaker_.off();
  }

  std::string save_screenshot(const Picture& picture) override {
    if (const auto file = window::save_screenshot(picture, screenshot_dir_)) {
      std::fprintf(stderr, "parta: screenshot %s\n", file->c_str());
      return "Снимок: " + file->filename().string();
    }
    std::fprintf(stderr, "parta: cannot write a screenshot into %s\n", screenshot_dir_.c_str());
    return "Снимок не записан";
  }

  void toggle_fullscreen() override { display_.toggle_fullscreen(); }

  void key_bar(const std::vector<KeyBarKey>& keys) override {
    if (!keybar_) return;
    keys_ = keys;
    lay_out_strip();
  }

 private:
  // The bar of the program's keys, or the full keyboard.
  void lay_out_strip() {
    strip_ =
        board_open_ ? window::lay_out_keyboard(russian_, latches_) : window::lay_out_key_bar(keys_);
    display_.set_key_bar(strip_.picture);
  }

  void press_strip(const std::string& name, LiveInput& input) {
    if (name == window::kKeyboardButton) {
      board_open_ = !board_open_;
      latches_ = {};
    } else if (name.starts_with("latch:")) {
      bool& latch = name == "latch:shift"  ? latches_.shift
                    : name == "latch:ctrl" ? latches_.ctrl
                                           : latches_.alt;
      latch = !latch;
    } else if (const auto p = window::board_press(name, latches_)) {
      input.key_down(p->press);
      if (!p->text.empty()) input.text_input(p->text);
      latches_ = {};
    } else {
      input.named_key(name);
      return;
    }
    lay_out_strip();
  }

  // The picture with what covers it; the display sends only what differs.
  void compose() {
    if (picture_ == nullptr) return;
    if (overlay_.empty()) {
      display_.show(*picture_);
      return;
    }
    covered_ = *picture_;
    draw_overlay(covered_, overlay_);
    display_.show(covered_);
  }

  void handle(const SDL_Event& e, LiveInput& input) {
    switch (e.type) {
      case SDL_QUIT:
        input.close_request();  // the running program answers it
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window, input);
        break;
      case SDL_KEYDOWN:
        if (window::leaves_window(e.key.keysym.scancode, e.key.keysym.mod)) {
          if (!kiosk_) display_.leave();  // a kiosk keeps the screen and the keyboard
        } else {
          input.key_down(window::key_press(e.key.keysym.scancode, e.key.keysym.sym,
                                           e.key.keysym.mod, e.key.repeat != 0));
        }
        break;
      case SDL_TEXTINPUT:
        input.text_input(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A finger on a whiteboard comes as the left button as well.
        if (e.button.button != SDL_BUTTON_LEFT) break;
        // A key of the bar goes at once, as a key of the keyboard would.
        if (int x = 0, y = 0; display_.bar_point(e.button.x, e.button.y, x, y)) {
          if (const auto name = window::key_at(strip_, x, y)) press_strip(*name, input);
          pressed_ = false;
          break;
        }
        pressed_ = display_.picture_point(e.button.x, e.button.y, press_x_, press_y_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
          pressed_ = false;
          int x = 0, y = 0;
          display_.picture_point(e.button.x, e.button.y, x, y);
          // Further than a hand wanders in a click: a drag (the painter's pen).
          if (std::abs(x - press_x_) + std::abs(y - press_y_) > kClickSlop)
            input.pointer_drag(press_x_, press_y_, x, y);
          else
            input.pointer_tap(press_x_, press_y_);
        }
        break;
      default:
        break;
    }
  }

  void window_event(const SDL_WindowEvent& w, LiveInput& input) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        input.close_request();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        exposed_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (SDL_Window* win = SDL_GetWindowFromID(w.windowID))
          SDL_SetWindowKeyboardGrab(win, SDL_TRUE);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        // A window manager's Alt+Tab or minimise would leave the pupil a
        // black screen: a kiosk comes straight back.
        if (kiosk_) display_.come_back();
        break;
      default:
        break;
    }
  }

  static constexpr int kClickSlop = 6;  // picture pixels
  bool pressed_ = false;                // the left button went down on the picture
  int press_x_ = 0, press_y_ = 0;
  SdlVideo video_;  // first: outlives everything below
  window::Display display_;
  window::Speaker speaker_;
  std::filesystem::path screenshot_dir_;
  bool kiosk_;
  bool keybar_;  // the key bar below the picture
  std::vector<KeyBarKey> keys_;
  window::KeyBarStrip strip_;
  bool board_open_ = false;  // the full keyboard in place of the bar
  bool russian_ = false;
  window::BoardLatches latches_;
  bool exposed_ = false;

  // The live host's picture: it outlives the backend's use of it.
  const Picture* picture_ = nullptr;
  Overlay overlay_;
  Picture covered_;
};

}  // namespace

std::unique_ptr<Host> make_window_host(const Settings& settings) {
  return std::make_unique<LiveHost>(std::make_unique<WindowBackend>(settings),
                                    LiveOptions::of(settings));
}

}  // namespace parta
