/*
 * Runs small program bodies against a key script and checks what they see of the keyboard, what
 * lands in the snapshot files and with which exit code the run ends. Bodies note their
 * observations in g_log through pressed() and read(), and the test compares that log after the
 * run. run_logged() empties the log first; a test that uses the log but calls RunBody() directly
 * has to clear it itself. LiveHost supplies keys from outside the script, to show what follows
 * once the script is used up.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "harness.h"
#include "parta/crt.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::read_file;
using testing::RunBody;
using testing::TempDir;

// What the test programs saw, in order: "p0"/"p1" for KeyPressed, "kN" for ReadKey.
std::vector<std::string> g_log;
// Global, so that a body without captures can find the directory of its run.
std::filesystem::path g_dir;

void pressed() { g_log.push_back(crt::KeyPressed() ? "p1" : "p0"); }
void read() { g_log.push_back("k" + std::to_string(crt::ReadKey())); }

RunResult run_logged(const std::filesystem::path& dir, const std::string& keys, ProgramMain main) {
  g_log.clear();
  return RunBody(dir, keys, main);
}

// Up is code 0 with scan 72, so it takes two reads; 'a' (97) comes only after both halves.
TEST(Keyboard, ExtendedKeyIsZeroThenScanAndPendingScanCountsAsWaiting) {
  TempDir dir;
  run_logged(dir.path(), "Up \"a\"", [] {
    read();
    pressed();
    read();
    read();
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"k0", "p1", "k72", "k97"}));
}

// The last poll comes after the script's end and still just answers false: one such poll does not
// end the run.
TEST(Keyboard, KeyPressedLeavesTheKeyWaiting) {
  TempDir dir;
  run_logged(dir.path(), "Enter", [] {
    pressed();
    pressed();
    read();
    pressed();
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"p1", "p1", "k13", "p0"}));
}

TEST(Keyboard, PollCountHidesKeysFromKeyPressed) {
  TempDir dir;
  run_logged(dir.path(), "poll:3 Esc", [] {
    for (int i = 0; i < 4; ++i) pressed();
    read();
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"p0", "p0", "p0", "p1", "k27"}));
}

TEST(Keyboard, BlockingReadEndsThePollCountAndSkipsUnreachedPolls) {
  TempDir dir;
  run_logged(dir.path(), "poll:5 \"a\" poll:2 \"b\" \"c\"", [] {
    pressed();  // starts the count of 5
    read();     // ends it
    read();     // 'b': the poll:2 before it is dropped
    pressed();  // 'c' is waiting, no count runs
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"p0", "k97", "k98", "p1"}));
}

// The first poll uses up poll:1, the second sees Enter. Both snapshots are written when read()
// takes Enter, so one.txt is still missing in between.
TEST(Keyboard, KeyPressedLooksPastSnapshotsWithoutTakingThem) {
  TempDir dir;
  g_dir = dir.path();
  run_logged(dir.path(), "snap:one poll:1 snap:two Enter", [] {
    pressed();  // the poll behind snap:one
    pressed();
    g_log.push_back(std::filesystem::exists(g_dir / "one.txt") ? "one" : "-");
    read();
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"p0", "p1", "-", "k13"}));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "one.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "two.txt"));
}

TEST(Keyboard, SnapshotShowsTheScreenBeforeTheKeyAndLeftoversAtTheEnd) {
  TempDir dir;
  const RunResult r = RunBody(dir.path(), "snap:before Enter snap:after", [] {
    crt::Write("A");
    crt::ReadKey();
    crt::Write("B");
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read_file(dir.path() / "before.txt").substr(0, 2), "A ");
  // The leftover snapshot is taken after the body has returned, hence the B.
  EXPECT_EQ(read_file(dir.path() / "after.txt").substr(0, 2), "AB");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "end.txt"));  // no snap_dir set
}

TEST(Keyboard, ExhaustedScriptEndsTheRunWith253AndStillSnapsTheEnd) {
  TempDir dir;
  Settings s = Settings::headless(dir.path(), "Enter");
  s.snap_dir = dir.path();
  ::testing::internal::CaptureStderr();
  const RunResult r = RunBody(std::move(s), [] {
    crt::Write("waiting");
    crt::ReadKey();
    crt::ReadKey();
    crt::Write("never");
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "parta: key script exhausted\n");
  EXPECT_EQ(r.exit_code, kExitScriptExhausted);
  // "waiting" has seven characters; the blank in eighth place shows that the body did not get as
  // far as writing "never".
  EXPECT_EQ(read_file(dir.path() / "end.txt").substr(0, 8), "waiting ");
}

// The loop makes no blocking read, so the run has to be ended from within KeyPressed, or it would
// spin for ever.
TEST(Keyboard, HeadlessProgramThatOnlyPollsEndsOnceTheScriptIsUsedUp) {
  TempDir dir;
  ::testing::internal::CaptureStderr();
  const RunResult r = RunBody(dir.path(), "Enter", [] {
    crt::ReadKey();
    while (!crt::KeyPressed()) {
    }
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "parta: key script exhausted\n");
  EXPECT_EQ(r.exit_code, kExitScriptExhausted);
}

// A window stand-in: live keys queued by the test, optionally closed.
class LiveHost : public Host {
 public:
  bool live_keyboard() const override { return true; }
  std::deque<Key> keys;
  bool is_closed = false;
  int polls = 0;
  // Removes the key it returns, so whoever polls must keep it until the program reads it.
  std::optional<Key> poll_key() override {
    ++polls;
    if (keys.empty()) return std::nullopt;
    const Key k = keys.front();
    keys.pop_front();
    return k;
  }
  // Does not block: an empty queue counts as the window being closed, and closed() says so from
  // then on.
  std::optional<Key> wait_key(const Frame&) override {
    if (keys.empty()) {
      is_closed = true;  // the user gave up and closed the window
      return std::nullopt;
    }
    return poll_key();
  }
  bool closed() const override { return is_closed; }
};

TEST(Keyboard, LiveKeysFollowTheScriptAndStayWaitingAfterKeyPressed) {
  TempDir dir;
  auto host = std::make_unique<LiveHost>();
  host->keys = {Key{'x', 0}, Key{0, 80}};
  g_log.clear();
  const RunResult r = RunBody(
      Settings::headless(dir.path(), "Esc"),
      [] {
        read();     // Esc from the script
        pressed();  // 'x' seen live and kept
        pressed();
        read();
        read();
        read();
        read();  // nothing more: the window closes
      },
      false, std::move(host));
  EXPECT_EQ(g_log, (std::vector<std::string>{"k27", "p1", "p1", "k120", "k0", "k80"}));
  EXPECT_EQ(r.exit_code, kExitWindowClosed);
}

// After 'a' the loop eats b, c, both halves of Down, and Enter. It relies on a pending scan code
// counting as waiting; otherwise it would stop halfway through Down.
TEST(Keyboard, FlushLoopEmptiesTheTypeAhead) {
  TempDir dir;
  run_logged(dir.path(), "\"abc\" Down Enter", [] {
    crt::ReadKey();
    while (crt::KeyPressed()) crt::ReadKey();
    pressed();
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"p0"}));
}

}  // namespace
}  // namespace parta
