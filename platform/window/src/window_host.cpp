// The window host: one SDL window for a session of programs. It moves SDL's
// events into the platform's live keyboard, pictures of the frame onto the
// window and tones to the audio device, when the platform's clocks say so.
//
// The frame passed to present() or wait_key() is the session's; it outlives
// every run, so the window can redraw it at any time.
#include "parta/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

#include "display.h"
#include "frame_log.h"
#include "key_positions.h"
#include "overlay.h"
#include "parta/live_keyboard.h"
#include "parta/present_timing.h"
#include "screenshot.h"
#include "speaker.h"

namespace parta {
namespace {

using timing::Clock;

// How often a keyboard poll looks at the host's events.
constexpr std::chrono::milliseconds kPollInterval{1};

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
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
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

class WindowHost final : public Host {
 public:
  explicit WindowHost(const Settings& settings)
      : factor_(settings.pace),
        pacer_(settings.pace),
        screenshot_dir_(settings.data_dir / "screenshots"),
        schedule_(Clock::now()),
        sound_(settings.sound),
        kiosk_(settings.kiosk),
        keyboard_(settings.kiosk),
        pictures_(settings.palette) {
    if (settings.fullscreen || settings.kiosk) display_.toggle_fullscreen();
    update_title();
    SDL_StartTextInput();
  }

  bool live_keyboard() const override { return true; }

  void begin_program(std::string_view title) override {
    program_title_ = std::string(title);
    schedule_.restart();
    pictures_.clear();
    update_title();
    pacer_.restart(Clock::now());
  }

  void present(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
  }

  void pace(long cost) override {
    if (const auto due = pacer_.add(cost, Clock::now())) wait_until(*due);
  }

  void yield() override { service(Clock::now()); }

  std::optional<Key> poll_key() override {
    const Clock::time_point now = Clock::now();
    if (now - last_service_ >= kPollInterval) service(now);
    return take_key();
  }

  std::optional<Key> wait_key(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
    while (keyboard_.empty() && !closed_ && !close_requested_)
      wait_for_events(next_wakeup(Clock::time_point::max()));
    pacer_.restart(Clock::now());
    return take_key();
  }

  bool closed() const override { return closed_; }
  bool take_close_request() override { return std::exchange(close_requested_, false); }

  void sound(int hz) override {
    overlay_.sound(hz, Clock::now());  // seen as well as heard
    if (sound_) speaker_.tone(hz);
  }
  void nosound() override {
    overlay_.sound(0, Clock::now());
    speaker_.off();
  }

  void delay(int ms) override {
    const Clock::time_point now = Clock::now();
    service(now);
    const auto real = std::chrono::duration<double, std::milli>(ms * factor_);
    wait_until(now + std::chrono::duration_cast<Clock::duration>(real));
    pacer_.restart(Clock::now());
  }

 private:
  std::optional<Key> take_key() {
    if (closed_ || close_requested_) return std::nullopt;
    return keyboard_.take();
  }

  // Handles events and keeps the window showing the frame, until the time
  // comes or the window is closed.
  void wait_until(Clock::time_point deadline) {
    service(Clock::now());
    while (!closed_ && Clock::now() < deadline) wait_for_events(next_wakeup(deadline));
  }

  // The next time the picture may change by itself: a blink edge, a held-back
  // picture, a notice or flash coming to its end.
  Clock::time_point next_wakeup(Clock::time_point deadline) const {
    const Clock::time_point now = Clock::now();
    return std::min(schedule_.next_wakeup(frame_, deadline, now), overlay_.next_change(now));
  }

  // Sleeps until an event comes or the time is reached, then services.
  void wait_for_events(Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    SDL_Event e;
    if (left > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::min<long>(left, 1000))) == 1)
      handle(e);
    service(Clock::now());
  }

  void service(Clock::time_point now) {
    last_service_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) handle(e);
    keyboard_.end_of_events();
    draw_if_due(now);
  }

  void draw_if_due(Clock::time_point now) {
    if (exposed_) display_.redraw();
    exposed_ = false;
    if (frame_ == nullptr) return;
    const auto show = schedule_.due(*frame_, now);
    window::Overlay::State over = overlay_.at(now);
    if (!show && over == shown_overlay_) return;
    if (show) shown_blink_ = show->blink;
    const Picture& picture = pictures_.of(*frame_, shown_blink_);
    if (over.empty()) {
      display_.show(picture);  // sends only what differs
    } else {
      Picture covered = picture;
      window::draw_overlay(covered, over);
      display_.show(covered);
    }
    shown_overlay_ = std::move(over);
    if (show && show->changed) window::note_frame_shown();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        close_requested_ = true;  // the running program answers it
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window);
        break;
      case SDL_KEYDOWN:
        key_down(e.key);
        break;
      case SDL_TEXTINPUT:
        keyboard_.text_input(e.text.text);
        break;
      default:
        break;
    }
  }

  void window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        close_requested_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        exposed_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (SDL_Window* win = SDL_GetWindowFromID(w.windowID))
          SDL_SetWindowKeyboardGrab(win, SDL_TRUE);
        break;
      default:
        break;
    }
  }

  void key_down(const SDL_KeyboardEvent& k) {
    if (window::leaves_window(k.keysym.scancode, k.keysym.mod)) {
      if (!kiosk_) display_.leave();  // a kiosk keeps the screen and the keyboard
      return;
    }
    const KeyPress press =
        window::key_press(k.keysym.scancode, k.keysym.sym, k.keysym.mod, k.repeat != 0);
    switch (keyboard_.key_down(press)) {
      case HostCommand::LayoutToggled:
        update_title();
        overlay_.notice(keyboard_.russian() ? "Рус" : "Lat", Clock::now());
        break;
      case HostCommand::Screenshot:
        screenshot();
        break;
      case HostCommand::Fullscreen:
        display_.toggle_fullscreen();
        break;
      case HostCommand::None:
        break;
    }
  }

  void update_title() {
    std::string title = "Parta";
    if (!program_title_.empty()) title += " — " + program_title_;
    title += keyboard_.russian() ? "  [Рус]" : "  [Lat]";
    title += std::string("  ") + LiveKeyboard::kToggleKeyName + ": Рус/Lat";
    display_.set_title(title);
  }

  // The programs' picture as on screen, without what the window shows over it.
  void screenshot() {
    const Picture& picture =
        frame_ != nullptr ? pictures_.of(*frame_, shown_blink_) : display_.picture();
    if (const auto file = window::save_screenshot(picture, screenshot_dir_)) {
      std::fprintf(stderr, "parta: screenshot %s\n", file->c_str());
      overlay_.notice("Снимок: " + file->filename().string(), Clock::now());
    } else {
      std::fprintf(stderr, "parta: cannot write a screenshot into %s\n", screenshot_dir_.c_str());
      overlay_.notice("Снимок не записан", Clock::now());
    }
  }

  SdlVideo video_;  // first: outlives everything below
  window::Display display_;
  window::Speaker speaker_;
  double factor_;
  timing::Pacer pacer_;
  std::filesystem::path screenshot_dir_;
  timing::PresentSchedule schedule_;
  Clock::time_point last_service_{};

  bool sound_;
  bool kiosk_;
  std::string program_title_;
  LiveKeyboard keyboard_;
  bool closed_ = false;
  bool close_requested_ = false;
  bool exposed_ = false;

  window::Overlay overlay_;
  window::Overlay::State shown_overlay_;
  bool shown_blink_ = true;

  const Frame* frame_ = nullptr;
  timing::PhasePictures pictures_;
};

}  // namespace

std::unique_ptr<Host> make_window_host(const Settings& settings) {
  return std::make_unique<WindowHost>(settings);
}

}  // namespace parta
