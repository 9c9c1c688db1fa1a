// The browser host: the page's canvas, keyboard and speaker for a session of
// programs, the backend of the platform's live host. Where the window sleeps
// in SDL, this backend suspends the program (page::wait) and the browser
// runs the page.
#include "parta/browser_host.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "browser_keys.h"
#include "page.h"
#include "parta/close_request.h"
#include "parta/live_host.h"
#include "parta/page_storage.h"
#include "parta/unsaved_work.h"

namespace parta {
namespace {

using timing::Clock;

// The longest a timed wait sleeps before the loop looks at its clocks again.
constexpr int kMaxWaitMs = 1000;

class BrowserBackend final : public LiveBackend {
 public:
  // A time already past gives the browser one turn; time_point::max() waits
  // for a key alone.
  void sleep_until(Clock::time_point until) override {
    if (until == Clock::time_point::max()) {
      page::wait(-1);
      return;
    }
    const Clock::time_point now = Clock::now();
    int ms = 0;
    if (until > now) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
      ms = static_cast<int>(std::min<long long>(left, kMaxWaitMs));
    }
    page::wait(ms);
  }

  void take_events(LiveInput& input) override {
    std::array<char, 32> code{};
    std::array<char, 32> key{};  // a key's name, or a gesture's points
    for (;;) {
      const int flags = page::take_key(code.data(), static_cast<int>(code.size()), key.data(),
                                       static_cast<int>(key.size()));
      if (flags < 0) break;
      // A tap or drag on the canvas comes as the page's own code, with the
      // points of the picture (640 x 400) as its key: "X,Y" or "X1,Y1,X2,Y2".
      const std::string_view name(code.data());
      if (name == "PartaTap" || name == "PartaDrag") {
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        if (name == "PartaTap" && std::sscanf(key.data(), "%d,%d", &x1, &y1) == 2)
          input.pointer_tap(x1, y1);
        else if (std::sscanf(key.data(), "%d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4)
          input.pointer_drag(x1, y1, x2, y2);
        continue;
      }
      const browser::BrowserKey k =
          browser::browser_key(code.data(), key.data(), static_cast<unsigned>(flags));
      input.key_down(k.press);
      if (k.text) input.text_input(*k.text);
    }
    // The page asks the programs to end as a window's close does (another
    // tab wants the suite).
    if (page::take_close_request()) input.close_request();
  }

  void show(const Picture& p, std::uint64_t version, bool blink) override {
    draw(p, static_cast<double>(version), blink, true);
  }

  void cover(const Overlay& overlay) override {
    page::cover(overlay.notice.c_str(), overlay.flash);
  }

  // The page keeps both pictures and alternates them itself, so the program
  // sleeps until a key comes.
  bool blink_alone(const Picture& shown, const Picture& other, std::uint64_t version, bool blink,
                   Clock::time_point next_edge) override {
    const auto v = static_cast<double>(version);
    draw(other, v, !blink, false);
    draw(shown, v, blink, true);
    // Phases that do not differ have nothing to blink.
    if (const auto differ = page::differing_box(shown, other)) {
      const auto ms = std::chrono::duration<double, std::milli>(next_edge - Clock::now()).count();
      page::blink_alone(v, std::max(ms, 0.0),
                        std::chrono::duration<double, std::milli>(timing::kBlinkPhase).count(),
                        *differ);
    }
    return true;
  }

  void set_title(const std::string& utf8) override { page::set_title(utf8.c_str()); }
  void key_bar(const std::vector<KeyBarKey>& keys) override {
    std::string lines;
    for (const KeyBarKey& k : keys) lines += k.name + '\t' + k.label + '\n';
    page::key_bar(lines.c_str());
  }
  void tone(int hz) override { page::sound(hz); }

  std::string save_screenshot(const Picture&) override {
    page::screenshot();  // the page saves the picture on its canvas
    return {};
  }
  void toggle_fullscreen() override { page::fullscreen(); }

  void waiting(const Frame* frame) override {
    if (frame == nullptr)
      page::set_waiting(false);
    else
      page::set_waiting(true, static_cast<double>(frame->version), timing::may_blink(*frame));
    // What a tab's close would lose is known at each key wait.
    if (frame != nullptr) storage::unsaved_work(UnsavedWorkNow());
  }

  // Files a program wrote in place and never closed are on the drive too.
  void program_begins() override { storage::files_changed(); }
  void files_changed() override { storage::files_changed(); }
  void fetch_file(const std::filesystem::path& file) override { storage::fetch_file(file.c_str()); }

  // A job of the default printer goes to the print dialog.
  void printed(const PrintJob& job) override {
    if (job.to != PrintJob::To::JobFile || !job.ok) return;
    std::ifstream in(job.file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    page::print(text.c_str());
  }

  void suite_ended(bool ended) override { page::suite_ended(ended); }

 private:
  void draw(const Picture& p, double version, bool blink, bool show) {
    page::to_rgba(p, rgba_);
    page::draw(rgba_.data(), p.width, p.height, version, blink, show);
  }

  std::vector<std::uint8_t> rgba_;  // the picture being handed to the page
};

}  // namespace

std::unique_ptr<Host> make_browser_host(const Settings& settings) {
  return std::make_unique<LiveHost>(std::make_unique<BrowserBackend>(), LiveOptions::of(settings));
}

bool wait_for_restart(Host& host) {
  auto* live = dynamic_cast<LiveHost*>(&host);
  return live != nullptr && live->wait_for_restart();
}

}  // namespace parta
