// The window host: one SDL window for a session of programs, the live
// keyboard, the speaker and real-time pacing.
//
// The frame passed to present() or wait_key() belongs to the running program's
// machine; it is kept until the next begin_program, so that pacing can show
// drawing progress between key reads.
#include "parta/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

#include "display.h"
#include "frame_log.h"
#include "key_map.h"
#include "parta/cp866.h"
#include "russian_layout.h"
#include "screenshot.h"
#include "speaker.h"
#include "text_keys.h"
#include "timing.h"

namespace parta {
namespace {

using window::Clock;

// The BIOS keyboard buffer holds 15 keys; further ones are lost.
constexpr std::size_t kKeyBufferSize = 15;
// How often a keyboard poll looks at the host's events.
constexpr std::chrono::milliseconds kPollInterval{1};

// SDL video for the lifetime of the host.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The display sends only what changed; a texture framebuffer would
    // upload the whole window every time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot open the window (") + SDL_GetError() +
                               "); PARTA_BACKEND=headless runs without one");
    // With no display SDL falls back to drawing nowhere, and the program
    // would wait for keys no one can press.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
      SDL_Quit();
      throw std::runtime_error(
          "no display for the window (DISPLAY or WAYLAND_DISPLAY is not set); "
          "PARTA_BACKEND=headless runs without one");
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// Graphics, and text with no blinking cell and no cursor, look the same in
// both phases.
bool may_blink(const Frame& f) {
  if (f.graphics) return false;
  if (f.cursor_start <= f.cursor_end) return true;
  const int count = f.text_cols * kTextRows;
  return std::any_of(f.cells.begin(), f.cells.begin() + count,
                     [](const Cell& c) { return (c.attr & 0x80) != 0; });
}

class WindowHost final : public Host {
 public:
  explicit WindowHost(const Settings& settings)
      : factor_(settings.pace),
        pacer_(settings.pace),
        screenshot_dir_(settings.data_dir / "screenshots"),
        start_(Clock::now()) {
    update_title();
    SDL_StartTextInput();
  }

  void begin_program(std::string_view title) override {
    program_title_ = std::string(title);
    frame_ = nullptr;
    shown_valid_ = false;
    for (PhasePicture& p : phase_pictures_) p.valid = false;
    update_title();
    pacer_.restart(Clock::now());
  }

  void present(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
  }

  void pace(long cost) override {
    const Clock::time_point now = Clock::now();
    if (now - last_service_ >= window::kFrameInterval) service(now);
    if (const auto due = pacer_.add(cost, now)) wait_until(*due);
  }

  std::optional<Key> poll_key() override {
    const Clock::time_point now = Clock::now();
    if (now - last_service_ >= kPollInterval) service(now);
    return take_key();
  }

  std::optional<Key> wait_key(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
    while (keys_.empty() && !closed_) wait_for_events(next_wakeup(Clock::time_point::max()));
    pacer_.restart(Clock::now());
    return take_key();
  }

  bool closed() const override { return closed_; }

  void sound(int hz) override { speaker_.tone(hz); }
  void nosound() override { speaker_.off(); }

  void delay(int ms) override {
    const Clock::time_point now = Clock::now();
    service(now);
    const auto real = std::chrono::duration<double, std::milli>(ms * factor_);
    wait_until(now + std::chrono::duration_cast<Clock::duration>(real));
    pacer_.restart(Clock::now());
  }

 private:
  std::optional<Key> take_key() {
    if (closed_ || keys_.empty()) return std::nullopt;
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
  }

  // Handles events and keeps the window showing the frame, until the time
  // comes or the window is closed.
  void wait_until(Clock::time_point deadline) {
    service(Clock::now());
    while (!closed_ && Clock::now() < deadline) wait_for_events(next_wakeup(deadline));
  }

  // The earliest of the deadline, the next blink edge and the time a held-back
  // picture may be shown.
  Clock::time_point next_wakeup(Clock::time_point deadline) const {
    const Clock::time_point now = Clock::now();
    Clock::time_point t = std::min(deadline, start_ + window::next_blink_edge(now - start_));
    if (frame_ != nullptr && shown_valid_ && frame_->version != shown_version_)
      t = std::min(t, last_draw_ + window::kFrameInterval);
    return t;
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
    // Text input follows its key within one batch of events.
    suppress_text_ = false;
    draw_if_due(now);
  }

  void draw_if_due(Clock::time_point now) {
    if (exposed_) display_.redraw();
    exposed_ = false;
    if (frame_ == nullptr) return;
    const bool blink = window::blink_on(now - start_);
    const bool changed = !shown_valid_ || frame_->version != shown_version_;
    if (!changed && (blink == shown_blink_ || !may_blink(*frame_))) return;
    if (changed && shown_valid_ && now - last_draw_ < window::kFrameInterval) return;
    shown_valid_ = true;
    shown_version_ = frame_->version;
    shown_blink_ = blink;
    display_.show(picture_for(blink));  // sends only what differs
    if (!changed) return;
    last_draw_ = now;
    window::note_frame_shown();
  }

  // The frame in a blink phase, rendered once per phase and frame version:
  // a blinking cursor alternates between two pictures.
  const Picture& picture_for(bool blink) {
    PhasePicture& p = phase_pictures_[blink ? 1 : 0];
    if (!p.valid || p.version != frame_->version) {
      p.picture = render(*frame_, blink);
      p.version = frame_->version;
      p.valid = true;
    }
    return p.picture;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window);
        break;
      case SDL_KEYDOWN:
        key_down(e.key);
        break;
      case SDL_TEXTINPUT:
        if (!suppress_text_)
          for (const Key& k : window::text_keys(e.text.text)) queue(k);
        suppress_text_ = false;
        break;
      default:
        break;
    }
  }

  void window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        closed_ = true;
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
    const window::KeyPress press{k.keysym.scancode, k.keysym.sym, k.keysym.mod};
    suppress_text_ = false;
    switch (window::host_command(press)) {
      case window::HostCommand::ToggleLayout:
        if (k.repeat == 0) {
          russian_ = !russian_;
          update_title();
        }
        suppress_text_ = true;
        return;
      case window::HostCommand::Screenshot:
        if (k.repeat == 0) screenshot();
        suppress_text_ = true;
        return;
      case window::HostCommand::Fullscreen:
        if (k.repeat == 0) display_.toggle_fullscreen();
        suppress_text_ = true;
        return;
      case window::HostCommand::None:
        break;
    }
    if (russian_ && !window::is_chord(press)) {
      const bool shift = (press.mod & KMOD_SHIFT) != 0;
      const bool caps = (press.mod & KMOD_CAPS) != 0;
      if (const auto letter = window::russian_letter(press.scancode, shift != caps)) {
        if (const auto code = unicode_to_cp866(*letter)) queue(Key{*code, 0});
        suppress_text_ = true;
        return;
      }
    }
    if (const auto key = window::bios_key(press)) {
      queue(*key);
      suppress_text_ = true;
    } else if (window::is_chord(press)) {
      suppress_text_ = true;  // Ctrl+digit and the like type nothing
    }
  }

  void queue(Key k) {
    if (keys_.size() < kKeyBufferSize) keys_.push_back(k);
  }

  void update_title() {
    std::string title = "Parta";
    if (!program_title_.empty()) title += " — " + program_title_;
    title += russian_ ? "  [Рус]" : "  [Lat]";
    title += std::string("  ") + window::kToggleKeyName + ": Рус/Lat";
    display_.set_title(title);
  }

  void screenshot() {
    if (const auto file = window::save_screenshot(display_.picture(), screenshot_dir_))
      std::fprintf(stderr, "parta: screenshot %s\n", file->c_str());
    else
      std::fprintf(stderr, "parta: cannot write a screenshot into %s\n", screenshot_dir_.c_str());
  }

  SdlVideo video_;  // first: outlives everything below
  window::Display display_;
  window::Speaker speaker_;
  double factor_;
  window::Pacer pacer_;
  std::filesystem::path screenshot_dir_;
  Clock::time_point start_;
  Clock::time_point last_service_{};
  Clock::time_point last_draw_{};

  std::string program_title_;
  bool russian_ = false;
  bool closed_ = false;
  bool suppress_text_ = false;
  bool exposed_ = false;
  std::deque<Key> keys_;

  const Frame* frame_ = nullptr;
  bool shown_valid_ = false;  // shown_* describe the picture on screen
  std::uint64_t shown_version_ = 0;
  bool shown_blink_ = false;
  struct PhasePicture {
    bool valid = false;
    std::uint64_t version = 0;
    Picture picture;
  };
  std::array<PhasePicture, 2> phase_pictures_;
};

}  // namespace

std::unique_ptr<Host> make_window_host(const Settings& settings) {
  return std::make_unique<WindowHost>(settings);
}

}  // namespace parta
