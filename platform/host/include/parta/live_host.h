// The host of a person at a screen and a keyboard: the window and the web
// page are this one loop over a small backend. The loop decides everything
// the user sees and types that is not a program's own (when a picture is
// shown, blinking, pacing, the Rus/Lat layout and the hot keys, the title,
// the notices and the bell's flash); a backend only waits for events, shows
// pictures, sets the title and makes the tone.
//
// The frame passed to present() or wait_key() is the session's; it outlives
// every run, so the loop may show it at any time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parta/host.h"
#include "parta/key_position.h"
#include "parta/live_keyboard.h"
#include "parta/live_overlay.h"
#include "parta/present_timing.h"
#include "parta/session.h"

namespace parta {

// What the user did, as a backend hands it over.
class LiveInput {
 public:
  virtual void key_down(const KeyPress& press) = 0;
  // Text the press typed on the host's own layout (UTF-8), after its key_down.
  virtual void text_input(std::string_view utf8) = 0;
  // The user asked to close the window or the page.
  virtual void close_request() = 0;
  // A tap or a click at a point of the shown picture (640 x 400, as
  // render() draws it), and a press moved from one point to another: each
  // gives the keys it stands for on the screen, once the keys before it
  // are read.
  virtual void pointer_tap(int x, int y) = 0;
  virtual void pointer_drag(int x1, int y1, int x2, int y2) = 0;
  // A key of an on-screen key bar, by a key script's name ("Alt+F3") or a
  // character of its own ("1"); a name that is no key gives nothing.
  virtual void named_key(std::string_view name) = 0;

 protected:
  ~LiveInput() = default;
};

class LiveBackend {
 public:
  using Clock = timing::Clock;
  virtual ~LiveBackend() = default;

  virtual Clock::time_point now() const { return Clock::now(); }
  // Sleeps until the user has done something or until comes
  // (time_point::max(): only the user ends it). A time already past lets the
  // backend do its own queued work and returns.
  virtual void sleep_until(Clock::time_point until) = 0;
  // Hands over, in order, what the user did since the last call; never blocks.
  virtual void take_events(LiveInput& input) = 0;

  // Shows the frame's picture (640 x 400) of that version in that blink phase.
  virtual void show(const Picture& picture, std::uint64_t version, bool blink) = 0;
  // What covers the picture from now on (an empty overlay: nothing).
  virtual void cover(const Overlay& overlay) = 0;
  // While a key is awaited on a frame that blinks: a backend that can
  // alternate the two pictures by itself takes them (`shown` is on screen, in
  // phase `blink`, until next_edge; then `other`, and so on) and says yes; the
  // loop then sleeps through the edges. It ends with the next show().
  virtual bool blink_alone(const Picture& shown, const Picture& other, std::uint64_t version,
                           bool blink, Clock::time_point next_edge) {
    (void)shown, (void)other, (void)version, (void)blink, (void)next_edge;
    return false;
  }
  virtual void set_title(const std::string& utf8) = 0;
  // The speaker's square wave; 0 is silence.
  virtual void tone(int hz) = 0;

  // The hot keys. A screenshot of the programs' picture; the notice to show
  // for it (empty: none).
  virtual std::string save_screenshot(const Picture& picture) = 0;
  virtual void toggle_fullscreen() = 0;

  // A key is awaited on this frame from now on; nullptr: no longer.
  virtual void waiting(const Frame* frame) { (void)frame; }
  // The keys the program takes changed (Frame::key_bar; empty: it declared
  // none), for a backend that shows a key bar.
  virtual void key_bar(const std::vector<KeyBarKey>& keys) { (void)keys; }
  // Passed on from the host: a backend that keeps the drives or the printer
  // elsewhere acts on them.
  virtual void program_begins() {}
  virtual void files_changed() {}
  virtual void fetch_file(const std::filesystem::path& file) { (void)file; }
  virtual void printed(const PrintJob& job) { (void)job; }
  // The suite has ended (and a key starts it again), or starts again.
  virtual void suite_ended(bool ended) { (void)ended; }
};

// What the settings ask of a live host.
struct LiveOptions {
  double pace = 1.0;        // the pace factor of delays and of work
  bool sound = true;        // off: the bell is only seen (the edge flash)
  bool fullscreen = false;  // start in full screen
  bool kiosk = false;       // full screen, and no hot key leaves it
  TextPalette palette = TextPalette::Cga;

  static LiveOptions of(const Settings& s) {
    return {s.pace, s.sound, s.fullscreen || s.kiosk, s.kiosk, s.palette};
  }
};

class LiveHost final : public Host, private LiveInput {
 public:
  using Clock = timing::Clock;
  // How often a keyboard poll looks at the backend's events.
  static constexpr std::chrono::milliseconds kPollInterval{1};

  LiveHost(std::unique_ptr<LiveBackend> backend, const LiveOptions& options);
  // pace: the settings' pace factor (delays and the pace of work).
  LiveHost(std::unique_ptr<LiveBackend> backend, double pace)
      : LiveHost(std::move(backend), LiveOptions{.pace = pace}) {}

  bool live_keyboard() const override { return true; }
  void begin_program(std::string_view title) override;
  void present(const Frame& frame) override;
  void pace(long cost) override;
  void yield() override;
  std::optional<Key> poll_key() override;
  std::optional<Key> wait_key(const Frame& frame) override;
  bool take_close_request() override;
  void sound(int hz) override;
  void nosound() override;
  void delay(int ms) override;
  void files_changed() override { backend_->files_changed(); }
  void fetch_file(const std::filesystem::path& file) override { backend_->fetch_file(file); }
  void printed(const PrintJob& job) override;

  // After the suite: the last picture stays, and a key starts it again (the
  // key is not handed to a program): true. False when a close is asked for
  // instead (a page that hands the suite to another tab).
  bool wait_for_restart();

  // The title for a program (empty: none yet) and a layout.
  static std::string title(std::string_view program, bool russian);
  // The notice of a printer job.
  static std::string print_notice(const PrintJob& job);

 private:
  void key_down(const KeyPress& press) override;
  void text_input(std::string_view utf8) override { keyboard_.text_input(utf8); }
  void close_request() override { close_requested_ = true; }
  void pointer_tap(int x, int y) override { pointer_.push_back({false, x, y, x, y}); }
  void pointer_drag(int x1, int y1, int x2, int y2) override {
    pointer_.push_back({true, x1, y1, x2, y2});
  }
  void named_key(std::string_view name) override;
  // Tells the backend of a new key bar of the frame.
  void update_key_bar();
  // The oldest gesture as its keys, while the buffer is empty.
  void take_pointer();

  // Until a key is in the buffer or a close is asked for.
  void wait_for_key();
  std::optional<Key> take_key();
  void wait_until(Clock::time_point deadline);
  Clock::time_point next_wakeup(Clock::time_point deadline) const;
  void service();
  void draw_if_due(Clock::time_point now);
  void start_blink_alone();
  void end_blink_alone();
  void update_title();
  void screenshot();

  std::unique_ptr<LiveBackend> backend_;
  double factor_;
  bool sound_;
  timing::Pacer pacer_;
  timing::PresentSchedule schedule_;
  Clock::time_point last_service_{};

  std::string program_title_;
  LiveKeyboard keyboard_;
  struct PointerPress {
    bool drag;
    int x1, y1, x2, y2;
  };
  std::deque<PointerPress> pointer_;
  bool close_requested_ = false;

  OverlayTimer overlay_;
  Overlay shown_overlay_;
  bool shown_blink_ = true;
  bool alone_ = false;  // the backend blinks the frame by itself

  const Frame* frame_ = nullptr;
  timing::PhasePictures pictures_;
  std::vector<KeyBarKey> shown_key_bar_;
  bool key_bar_told_ = false;
};

}  // namespace parta
