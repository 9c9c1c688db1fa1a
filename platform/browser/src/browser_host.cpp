// The browser host: the page's canvas, keyboard and speaker for a session of
// programs. Like the window host it moves the page's key-downs into the
// platform's live keyboard and pictures of the frame onto the canvas when the
// platform's clocks say so; where the window sleeps in SDL, this host
// suspends the program (page::wait) and the browser runs the page.
//
// The frame passed to present() or wait_key() is the session's; it outlives
// every run, so the host can draw it at any time.
#include "parta/browser_host.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "browser_keys.h"
#include "page.h"
#include "parta/live_keyboard.h"
#include "parta/present_timing.h"
#include "parta/page_storage.h"

namespace parta {
namespace {

using timing::Clock;

// How often a keyboard poll looks at the page's keys.
constexpr std::chrono::milliseconds kPollInterval{1};
// The longest a wait sleeps before it looks at the clocks again.
constexpr int kMaxWaitMs = 1000;

int ms_until(Clock::time_point until, Clock::time_point now) {
  if (until <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
  return static_cast<int>(std::min<long long>(left, kMaxWaitMs));
}

class BrowserHost final : public Host {
 public:
  explicit BrowserHost(const Settings& settings)
      : factor_(settings.pace),
        pacer_(settings.pace),
        schedule_(Clock::now()),
        pictures_(settings.palette) {
    update_title();
  }

  bool live_keyboard() const override { return true; }

  void begin_program(std::string_view title) override {
    program_title_ = std::string(title);
    schedule_.restart();
    pictures_.clear();
    update_title();
    // Files a program wrote in place and never closed are on the drive too.
    storage::files_changed();
    pacer_.restart(Clock::now());
  }

  void present(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
  }

  void pace(long cost) override {
    if (const auto due = pacer_.add(cost, Clock::now())) wait_until(*due);
  }

  // The page handles its events and paints only while the program is
  // suspended: a busy program lets it every kYieldIntervalMs.
  void yield() override {
    page::wait(0);
    service(Clock::now());
  }

  std::optional<Key> poll_key() override {
    const Clock::time_point now = Clock::now();
    if (now - last_service_ >= kPollInterval) service(now);
    return keyboard_.take();
  }

  std::optional<Key> wait_key(const Frame& frame) override {
    frame_ = &frame;
    service(Clock::now());
    if (keyboard_.empty()) {
      page::set_waiting(true, static_cast<double>(frame.version), timing::may_blink(frame));
      while (keyboard_.empty() && !page::close_requested()) {
        const Clock::time_point now = Clock::now();
        page::wait(ms_until(schedule_.next_wakeup(frame_, Clock::time_point::max(), now), now));
        service(Clock::now());
      }
      page::set_waiting(false);
    }
    pacer_.restart(Clock::now());
    return keyboard_.take();
  }

  void sound(int hz) override { page::sound(hz); }
  void nosound() override { page::sound(0); }

  void delay(int ms) override {
    const Clock::time_point now = Clock::now();
    service(now);
    const auto real = std::chrono::duration<double, std::milli>(ms * factor_);
    wait_until(now + std::chrono::duration_cast<Clock::duration>(real));
    pacer_.restart(Clock::now());
  }

  // The page asks the programs to end as a window's close does (another
  // tab wants the suite).
  bool take_close_request() override { return page::take_close_request(); }

  void files_changed() override { storage::files_changed(); }

  void printed(const std::filesystem::path& job) override {
    std::ifstream in(job, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    page::print(text.c_str());
  }

  // After the suite: the last picture stays, and a key starts it again;
  // false when the page asked to end instead.
  bool restart_wait() {
    page::suite_ended(true);
    while (keyboard_.empty()) {
      if (page::take_close_request()) return false;
      if (frame_ != nullptr)
        page::set_waiting(true, static_cast<double>(frame_->version), timing::may_blink(*frame_));
      page::wait(kMaxWaitMs);
      service(Clock::now());
    }
    page::set_waiting(false);
    while (keyboard_.take()) {
    }
    page::suite_ended(false);
    return true;
  }

 private:
  void wait_until(Clock::time_point deadline) {
    service(Clock::now());
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
      page::wait(ms_until(schedule_.next_wakeup(frame_, deadline, now), now));
      service(Clock::now());
    }
  }

  void service(Clock::time_point now) {
    last_service_ = now;
    take_page_keys();
    draw_if_due(now);
  }

  void take_page_keys() {
    std::array<char, 32> code{};
    std::array<char, 16> key{};
    for (;;) {
      const int flags = page::take_key(code.data(), static_cast<int>(code.size()), key.data(),
                                       static_cast<int>(key.size()));
      if (flags < 0) break;
      const browser::BrowserKey k =
          browser::browser_key(code.data(), key.data(), static_cast<unsigned>(flags));
      carry_out(keyboard_.key_down(k.press));
      if (k.text) keyboard_.text_input(*k.text);
      keyboard_.end_of_events();
    }
  }

  void carry_out(HostCommand command) {
    switch (command) {
      case HostCommand::LayoutToggled:
        update_title();
        break;
      case HostCommand::Screenshot:
        page::screenshot();
        break;
      case HostCommand::Fullscreen:
        page::fullscreen();
        break;
      case HostCommand::None:
        break;
    }
  }

  void draw_if_due(Clock::time_point now) {
    if (frame_ == nullptr) return;
    const auto show = schedule_.due(*frame_, now);
    if (!show) return;
    const Picture& p = pictures_.of(*frame_, show->blink);
    page::draw(p.rgb.data(), p.width, p.height, static_cast<double>(frame_->version), show->blink);
  }

  void update_title() {
    std::string title = "Parta";
    if (!program_title_.empty()) title += " — " + program_title_;
    title += keyboard_.russian() ? "  [Рус]" : "  [Lat]";
    page::set_title(title.c_str());
  }

  double factor_;
  timing::Pacer pacer_;
  timing::PresentSchedule schedule_;
  Clock::time_point last_service_{};
  std::string program_title_;
  LiveKeyboard keyboard_;

  const Frame* frame_ = nullptr;
  timing::PhasePictures pictures_;
};

}  // namespace

std::unique_ptr<Host> make_browser_host(const Settings& settings) {
  return std::make_unique<BrowserHost>(settings);
}

bool wait_for_restart(Host& host) {
  auto* browser = dynamic_cast<BrowserHost*>(&host);
  return browser != nullptr && browser->restart_wait();
}

}  // namespace parta
