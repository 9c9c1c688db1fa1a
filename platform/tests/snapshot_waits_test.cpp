// A snapshot token stands for the next blocking key read, even when it is
// the next program's: after a lesson ends (or stops), the snapshot shows the
// screen that waits for the key, as the window shows it then.
#include <gtest/gtest.h>

#include <string>

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/session.h"
#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

// A person at the keyboard who presses Enter once.
class OneKeyHost final : public Host {
 public:
  bool live_keyboard() const override { return true; }
  std::optional<Key> wait_key(const Frame&) override {
    if (pressed_) return std::nullopt;
    pressed_ = true;
    return Key{13, 0};
  }

 private:
  bool pressed_ = false;
};

void Lesson() {
  crt::Write("lesson");
  crt::ReadKey();
  dos::ExitProgram(3);
}

void Notice() {
  crt::ClrScr();
  crt::Write("notice");
  crt::ReadKey();
}

struct Case {
  const char* name;
  bool live;
  const char* script;
  bool notice_runs;  // a second program follows in the session
  const char* shows;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SnapshotWaits : public ::testing::TestWithParam<Case> {};

TEST_P(SnapshotWaits, ASnapshotShowsTheScreenAtItsKeyRead) {
  const Case& c = GetParam();
  testing::TempDir dir;
  Settings settings = Settings::headless(dir.path(), c.script);
  settings.snap_dir = dir.path();
  {
    std::unique_ptr<Host> host = c.live ? std::unique_ptr<Host>(std::make_unique<OneKeyHost>())
                                        : std::make_unique<HeadlessHost>();
    Session session(std::move(settings), std::move(host));
    session.run({"lesson", "Lesson", Lesson});
    if (c.notice_runs) session.run({"notice", "Notice", Notice});
  }
  EXPECT_EQ(testing::read_file(dir.path() / "s.txt").substr(0, 6), c.shows);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SnapshotWaits,
    ::testing::Values(Case{"live_key_of_the_next_program", true, "\"x\" snap:s", true, "notice"},
                      Case{"script_key_of_the_next_program", false, "\"x\" snap:s Enter", true,
                           "notice"},
                      // No key can come: the screen as the lesson left it.
                      Case{"end_of_the_script", false, "\"x\" snap:s", true, "lesson"},
                      Case{"end_of_the_session", true, "\"x\" snap:s", false, "lesson"}),
    testing::CaseName());

}  // namespace
}  // namespace parta
