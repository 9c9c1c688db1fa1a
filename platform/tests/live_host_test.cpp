// The live host's loop on a fake backend with a fixed clock: what it shows
// when, how it paces, the hot keys' notices and the title.
#include "parta/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta {
namespace {

using Clock = timing::Clock;
using std::chrono::milliseconds;

// Whole milliseconds since the clock's epoch. The fake clock starts at the epoch, so this is also
// the time since the test began.
long Ms(Clock::time_point t) {
  return static_cast<long>(std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count());
}

struct Close {};
// A type of its own, so that the variant can tell a key of the bar from typed text, which is a
// bare string.
struct BarKey {
  std::string name;
};
// Something the user does at a given time. Inputs must be queued in order of at_ms, because the
// backend looks only at the front of the queue.
struct Input {
  long at_ms;
  std::variant<KeyPress, std::string, Close, BarKey> what;
};

struct Shown {
  long ms;
  std::uint64_t version;
  bool blink;
  bool operator==(const Shown&) const = default;
};

// A change of the overlay; an empty overlay means that the notice or flash was taken away.
struct Covered {
  long ms;
  Overlay overlay;
  bool operator==(const Covered&) const = default;
};

// What the backend saw; the test keeps it, the host owns the backend.
struct Log {
  // Moves only when a test adds to it or sleep_until() advances it, so the times in the log are
  // exact.
  Clock::time_point now{};
  std::deque<Input> inputs;
  // The answer blink_alone() gives; the edges it is told are logged only when this is true.
  bool can_blink_alone = false;
  std::vector<Shown> shows;
  std::vector<Covered> covers;
  std::vector<std::string> titles;
  std::vector<int> tones;
  std::vector<long> blink_alone_edges;
  std::vector<Picture> screenshots;
  std::vector<std::vector<KeyBarKey>> key_bars;
  int sleeps = 0, takes = 0, fullscreens = 0;
};

// Keeps a reference, so the Log must outlive the host that owns the backend; the tests declare the
// Log first for that reason.
class FakeBackend final : public LiveBackend {
 public:
  explicit FakeBackend(Log& log) : log_(log) {}

  Clock::time_point now() const override { return log_.now; }

  // Sleeping just sets the clock, to the wanted time or to the next input if that comes earlier:
  // asked for 267 with a key due at 100, it wakes at 100.
  void sleep_until(Clock::time_point until) override {
    ++log_.sleeps;
    Clock::time_point wake = until;
    if (!log_.inputs.empty())
      wake = std::min(wake, Clock::time_point(milliseconds(log_.inputs.front().at_ms)));
    // With no deadline and no input left nothing could end the wait, so the test fails here
    // instead of going on.
    if (wake == Clock::time_point::max()) throw std::logic_error("would sleep for ever");
    // A time already past leaves the clock where it is; it does not run backwards.
    log_.now = std::max(log_.now, wake);
  }

  // Hands over the inputs that are due by now, in their order, and leaves later ones queued.
  void take_events(LiveInput& input) override {
    ++log_.takes;
    while (!log_.inputs.empty() &&
           Clock::time_point(milliseconds(log_.inputs.front().at_ms)) <= log_.now) {
      // Copied, because pop_front() destroys the element that the branches below still read.
      const Input in = log_.inputs.front();
      log_.inputs.pop_front();
      if (const auto* press = std::get_if<KeyPress>(&in.what))
        input.key_down(*press);
      else if (const auto* text = std::get_if<std::string>(&in.what))
        input.text_input(*text);
      else if (const auto* bar = std::get_if<BarKey>(&in.what))
        input.named_key(bar->name);
      else
        input.close_request();
    }
  }

  void show(const Picture&, std::uint64_t version, bool blink) override {
    log_.shows.push_back({Ms(log_.now), version, blink});
  }
  void cover(const Overlay& overlay) override { log_.covers.push_back({Ms(log_.now), overlay}); }
  bool blink_alone(const Picture&, const Picture&, std::uint64_t, bool,
                   Clock::time_point next_edge) override {
    if (log_.can_blink_alone) log_.blink_alone_edges.push_back(Ms(next_edge));
    return log_.can_blink_alone;
  }
  void set_title(const std::string& utf8) override { log_.titles.push_back(utf8); }
  void tone(int hz) override { log_.tones.push_back(hz); }
  // The text returned is what the host then shows as its notice.
  std::string save_screenshot(const Picture& picture) override {
    log_.screenshots.push_back(picture);
    return "Снимок: a.png";
  }
  void toggle_fullscreen() override { ++log_.fullscreens; }
  void key_bar(const std::vector<KeyBarKey>& keys) override { log_.key_bars.push_back(keys); }

 private:
  Log& log_;
};

KeyPress Press(KeyPosition position) { return KeyPress{position, {}, {}, false}; }

// A text screen with the cursor on, graphics, and text with nothing that blinks.
Frame CursorText() { return Frame{}; }
// The pixel buffer has to match width and height: 320 x 200 bytes, all of colour 0.
Frame Graphics() {
  Frame f;
  f.graphics = true;
  f.graph_mode = 4;
  f.width = 320, f.height = 200;
  f.pixels.assign(320 * 200, 0);
  return f;
}
Frame StillText() {
  Frame f;
  // A start line below the end line leaves no cursor to draw, and so nothing to blink.
  f.cursor_start = 1, f.cursor_end = 0;
  return f;
}

// A live host on a fake backend. The pace multiplies the time that work and delays take; 0 means
// they take none.
struct Host {
  explicit Host(Log& log, double pace = 1) : live(std::make_unique<FakeBackend>(log), pace) {}
  LiveHost live;
};

struct BlinkCase {
  const char* name;
  Frame (*frame)();
  bool can_blink_alone;
  std::vector<Shown> shows;  // until the key at 900 ms
  int sleeps;
};
PARTA_PRINTS_FIELDS(BlinkCase)

class LiveHostBlink : public ::testing::TestWithParam<BlinkCase> {};

// The cursor's phase changes every 267 ms, so it is shown at 0, 267, 534 and 801. The four sleeps
// end at 267, 534, 801 and, with the key, at 900. Where the loop has nothing to blink, one sleep
// lasts until the key.
TEST_P(LiveHostBlink, PresentsAtBlinkEdgesOnly) {
  const BlinkCase& c = GetParam();
  Log log;
  log.can_blink_alone = c.can_blink_alone;
  log.inputs.push_back({900, Press(KeyPosition::Enter)});
  Host host(log);
  const Frame frame = c.frame();
  const auto key = host.live.wait_key(frame);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->code, 13);
  EXPECT_EQ(log.shows, c.shows);
  EXPECT_EQ(log.sleeps, c.sleeps);
  EXPECT_EQ(Ms(log.now), 900);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LiveHostBlink,
    ::testing::Values(BlinkCase{"cursor",
                                CursorText,
                                false,
                                {{0, 0, true}, {267, 0, false}, {534, 0, true}, {801, 0, false}},
                                4},
                      BlinkCase{"graphics", Graphics, false, {{0, 0, true}}, 1},
                      BlinkCase{"still_text", StillText, false, {{0, 0, true}}, 1},
                      // The backend blinks by itself: the loop sleeps until the key.
                      BlinkCase{"cursor_blinked_by_backend", CursorText, true, {{0, 0, true}}, 1}),
    testing::CaseName());

// Version 0 goes out at 0 ms. Versions 1 and 2 arrive at 5 ms, inside the 16 ms interval, and are
// held; delay(0) does not push them out either. The wait then shows version 2 at 16 ms, and
// version 1 is skipped.
TEST(LiveHost, AChangeIsHeldBackForTheRestOfTheFrameInterval) {
  Log log;
  Host host(log, 0);
  Frame frame = StillText();
  host.live.present(frame);
  log.now += milliseconds(5);
  ++frame.version;
  host.live.present(frame);  // too soon after the first
  ++frame.version;
  host.live.present(frame);
  host.live.delay(0);
  EXPECT_EQ(log.shows, (std::vector<Shown>{{0, 0, true}}));
  log.inputs.push_back({500, Press(KeyPosition::Enter)});
  ASSERT_TRUE(host.live.wait_key(frame));
  // Only the last version, as soon as the interval is over.
  EXPECT_EQ(log.shows, (std::vector<Shown>{{0, 0, true}, {16, 2, true}}));
}

TEST(LiveHost, BlinkingAloneEndsWithTheWait) {
  Log log;
  log.can_blink_alone = true;
  Host host(log);
  const Frame frame = CursorText();
  log.inputs.push_back({100, Press(KeyPosition::Enter)});
  ASSERT_TRUE(host.live.wait_key(frame));
  EXPECT_EQ(log.blink_alone_edges, std::vector<long>{267});
  // The next picture is shown whatever the backend showed meanwhile.
  log.now += milliseconds(300);
  // The clock stands at 400 ms, between the edges at 267 and 534, so the cursor is in its off
  // phase.
  host.live.present(frame);
  EXPECT_EQ(log.shows, (std::vector<Shown>{{0, 0, true}, {400, 0, false}}));
}

struct PaceCase {
  const char* name;
  double pace;
  void (*work)(LiveHost&);
  long ms;  // real time the work takes
};
PARTA_PRINTS_FIELDS(PaceCase)

class LiveHostPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(LiveHostPace, RealTimeOfWorkAndDelays) {
  const PaceCase& c = GetParam();
  Log log;
  Host host(log, c.pace);
  const Frame frame = Graphics();
  host.live.present(frame);
  c.work(host.live);
  // The difference may go either way, since the host may sleep in slices instead of after each
  // small piece of work.
  EXPECT_LE(std::labs(Ms(log.now) - c.ms), 17) << "within a pacing slice";
}

void Delay100(LiveHost& h) { h.delay(100); }
// 10,000 calls of 100 microseconds make one second at pace 1, three at pace 3 and nothing at pace
// 0.
void Work1s(LiveHost& h) {
  for (int i = 0; i < 10'000; ++i) h.pace(100);  // a million microseconds of a period PC
}

INSTANTIATE_TEST_SUITE_P(Paces, LiveHostPace,
                         ::testing::Values(PaceCase{"delay", 1, Delay100, 100},
                                           PaceCase{"delay_slower", 2, Delay100, 200},
                                           PaceCase{"delay_unpaced", 0, Delay100, 0},
                                           PaceCase{"work", 1, Work1s, 1000},
                                           PaceCase{"work_slower", 3, Work1s, 3000},
                                           PaceCase{"work_unpaced", 0, Work1s, 0}),
                         testing::CaseName());

// F11 at 100 ms does not end the wait. Its notice stays for 1500 ms, until 1600; Enter comes at
// 3000, late enough for the removal to be logged.
TEST(LiveHost, TheLayoutToggleSaysSoInTheCornerAndTheTitle) {
  Log log;
  Host host(log);
  host.live.begin_program("Меню");
  const Frame frame = Graphics();
  log.inputs.push_back({100, Press(KeyPosition::F11)});
  log.inputs.push_back({3000, Press(KeyPosition::Enter)});
  const auto key = host.live.wait_key(frame);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->code, 13) << "the toggle is no key of the program's";
  EXPECT_EQ(log.titles.back(), "Parta — Меню  [Рус]  F11: Рус/Lat");
  EXPECT_EQ(log.covers, (std::vector<Covered>{{100, {"Рус", false}}, {1600, {}}}));
}

// The flash starts with the first tone and is gone at 150 ms. The second tone, at 300 ms, goes to
// the backend but brings no new flash, as the sound had not stopped in between.
TEST(LiveHost, TheBellFlashesTheEdgeForAMoment) {
  Log log;
  Host host(log);
  const Frame frame = Graphics();
  host.live.present(frame);
  host.live.sound(440);
  host.live.delay(300);
  host.live.sound(880);  // the same tone going on: no new flash
  host.live.nosound();
  host.live.delay(300);
  EXPECT_EQ(log.tones, (std::vector<int>{440, 880, 0}));
  EXPECT_EQ(log.covers, (std::vector<Covered>{{0, {"", true}}, {150, {}}}));
}

TEST(LiveHost, APollLooksAtTheEventsOnceAMillisecond) {
  Log log;
  Host host(log);
  // Only the difference counts, so looks taken while the host was being built do not matter.
  const int before = log.takes;
  log.now += milliseconds(1);
  for (int i = 0; i < 10; ++i) host.live.poll_key();
  EXPECT_EQ(log.takes - before, 1);
  log.now += milliseconds(1);
  for (int i = 0; i < 10; ++i) host.live.poll_key();
  EXPECT_EQ(log.takes - before, 2);
}

// Without a program name the dash goes too. A new host sets its title once, with the Latin layout.
TEST(LiveHost, TitlesOfProgramsAndLayouts) {
  EXPECT_EQ(LiveHost::title("", false), "Parta  [Lat]  F11: Рус/Lat");
  EXPECT_EQ(LiveHost::title("Ханойская башня", true),
            "Parta — Ханойская башня  [Рус]  F11: Рус/Lat");
  Log log;
  Host host(log);
  EXPECT_EQ(log.titles, std::vector<std::string>{"Parta  [Lat]  F11: Рус/Lat"});
}

TEST(LiveHost, APrinterJobsNoticeSaysWhereItWent) {
  using To = PrintJob::To;
  // Files are named without their folder. A command is shown as a bar and the program's name, with
  // dots if arguments follow; a trailing blank is not an argument, so "/usr/bin/lp " gives |lp.
  const std::vector<std::pair<PrintJob, std::string>> cases = {
      {{To::JobFile, "/data/printer/plotter-20260101-120000.txt", {}, true, {}},
       "Напечатано: plotter-20260101-120000.txt"},
      {{To::File, "/dev/usb/lp0", {}, true, {}}, "Напечатано: lp0"},
      {{To::File, "/dev/usb/lp0", {}, false, {}}, "Печать не удалась: lp0"},
      {{To::Command, {}, "/usr/bin/lp ", true, {}}, "Напечатано: |lp"},
      // The command's arguments stay off the screen: they may hold a password.
      {{To::Command, {}, " /usr/bin/lp -U teacher -P secret", true, {}}, "Напечатано: |lp ..."},
      {{To::Command, {}, "lp -d class", false, {}}, "Печать не удалась: |lp ..."},
      // A job that did not print, kept for the pupil.
      {{To::Command, {}, "lp", false, "/data/printer/phones-20260101-120000.txt"},
       "Печать не удалась: |lp; задание в файле phones-20260101-120000.txt"},
  };
  for (const auto& [job, notice] : cases) EXPECT_EQ(LiveHost::print_notice(job), notice);

  Log log;
  Host host(log);
  const Frame frame = Graphics();
  host.live.present(frame);
  host.live.printed(cases[3].first);
  // Longer than the 4000 ms the notice stays, so that its removal is logged as well.
  host.live.delay(5000);
  EXPECT_EQ(log.covers, (std::vector<Covered>{{0, {cases[3].second, false}}, {4000, {}}}));
}

// F11 puts a notice on the screen just before F12 takes the picture. A blank text screen is 640 x
// 400 black pixels, so a notice drawn into the picture would lower the count of zeros.
TEST(LiveHost, AScreenshotIsOfTheProgramsPictureAlone) {
  Log log;
  Host host(log);
  const Frame frame = StillText();  // black
  log.inputs.push_back({10, Press(KeyPosition::F11)});
  log.inputs.push_back({20, Press(KeyPosition::F12)});
  log.inputs.push_back({30, Press(KeyPosition::Enter)});
  ASSERT_TRUE(host.live.wait_key(frame));
  ASSERT_EQ(log.screenshots.size(), 1u);
  const Picture& p = log.screenshots[0];
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(std::count(p.rgb.begin(), p.rgb.end(), 0u), 640 * 400) << "no notice in it";
  // The screenshot's own notice has replaced the layout's; the wait ends at 30 ms, before it runs
  // out.
  EXPECT_EQ(log.covers.back(), (Covered{20, {"Снимок: a.png", false}}));
}

// The backend hears of a key bar once for each new table, and a key of the
// bar by its name is the key a key script of that name gives.
TEST(LiveHost, AKeyBarIsToldOnceAndItsKeysAreTheProgramsKeys) {
  Log log;
  Host host(log);
  Frame frame = Graphics();
  frame.key_bar = {{"Alt+F3", "площадь"}, {"1", "1"}};
  log.inputs.push_back({10, BarKey{"Alt+F3"}});
  // A valid script token that is not a key is dropped like an unknown name, so the second wait
  // goes on to "1" at 30 ms.
  log.inputs.push_back({20, BarKey{"snap:x"}});  // no key
  log.inputs.push_back({20, BarKey{"Nothing"}});
  log.inputs.push_back({30, BarKey{"1"}});
  // Not in the bar's table, yet accepted: the name alone decides.
  log.inputs.push_back({40, BarKey{"Ctrl+PgDn"}});
  EXPECT_EQ(host.live.wait_key(frame), (Key{0, 106}));
  EXPECT_EQ(host.live.wait_key(frame), (Key{'1', 0}));
  EXPECT_EQ(log.key_bars, (std::vector<std::vector<KeyBarKey>>{frame.key_bar}));
  // The frame's version stays the same, so the host has to notice the change from the table
  // itself. The backend is told of the empty table too, or it would keep the old bar.
  frame.key_bar.clear();  // a new screen declared none
  EXPECT_EQ(host.live.wait_key(frame), (Key{0, 118}));
  EXPECT_EQ(log.key_bars.size(), 2u);
  EXPECT_TRUE(log.key_bars.back().empty());
}

// The wait returns no key, and the request stays pending until take_close_request() fetches it.
// Fetching clears it, so the second call answers false.
TEST(LiveHost, ACloseRequestEndsTheWaitOnce) {
  Log log;
  Host host(log);
  const Frame frame = Graphics();
  log.inputs.push_back({50, Close{}});
  EXPECT_FALSE(host.live.wait_key(frame));
  EXPECT_TRUE(host.live.take_close_request());
  EXPECT_FALSE(host.live.take_close_request());
}

}  // namespace
}  // namespace parta
