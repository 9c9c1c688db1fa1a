/*
 * Runs programs in a session whose window asks to close, and checks how the program's close
 * handler and the user's keys settle the matter. One parameterized test goes through the possible
 * answers; the others cover the unsaved-work callback and the drawing and removal of the question.
 * The session takes over the window, so the tests keep a reference to it for their checks after
 * the run.
 */
#include "parta/close_request.h"

#include <gtest/gtest.h>

#include <memory>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/session.h"
#include "parta/testing/case_name.h"
#include "parta/testing/closing_window.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/text_screen.h"
#include "parta/unsaved_work.h"

namespace parta {
namespace {

using testing::ClosingWindow;
using testing::TempDir;

constexpr Key kEnterKey{13, 0}, kEscKey{27, 0};

struct Close {
  const char* name;
  std::optional<CloseAction> action;  // nullopt: no handler
  // Keys the window gives in reply to the question; empty in the rows where none is asked.
  std::deque<Key> answers;
  int exit_code;
};

PARTA_PRINTS_FIELDS(Close)

class CloseRequest : public ::testing::TestWithParam<Close> {};

TEST_P(CloseRequest, TheProgramsAnswerDecides) {
  const Close& c = GetParam();
  TempDir dir;
  auto window = std::make_unique<ClosingWindow>(c.answers);
  // Taken before the move empties the pointer. It is read while the session is still in scope.
  ClosingWindow& w = *window;
  Session session(Settings::headless(dir.path(), ""), std::move(window));
  int handler_calls = 0;
  const RunResult r = session.run({"p", "P", [&] {
                                     if (c.action)
                                       SetCloseHandler([&] {
                                         ++handler_calls;
                                         return *c.action;
                                       });
                                     crt::Write("work");
                                     // The program waits here. After Esc it goes on, and the run
                                     // ends with kExitScriptExhausted instead of
                                     // kExitWindowClosed.
                                     crt::ReadKey();
                                   }});
  EXPECT_TRUE(w.asked());
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(handler_calls, c.action ? 1 : 0);
  EXPECT_EQ(testing::text_at(r.frame, 1, 1, 4), "work") << "the question is taken away again";
}

// In the last row neither 'y' nor the key with second byte 72 settles anything; the Esc after them
// does, so the exit code is that of Esc alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseRequest,
    ::testing::Values(
        Close{"NoHandlerEndsAtOnce", std::nullopt, {}, kExitWindowClosed},
        Close{"EndEndsAtOnce", CloseAction::End, {}, kExitWindowClosed},
        Close{"AskFirstEnterCloses", CloseAction::AskFirst, {kEnterKey}, kExitWindowClosed},
        Close{"AskFirstEscGoesOn", CloseAction::AskFirst, {kEscKey}, kExitScriptExhausted},
        Close{"OtherKeysAreNoAnswer",
              CloseAction::AskFirst,
              {Key{'y', 0}, Key{0, 72}, kEscKey},
              kExitScriptExhausted}),
    parta::testing::CaseName());

TEST(UnsavedWork, IsTheProgramsAnswerWhileItRuns) {
  EXPECT_FALSE(UnsavedWorkNow()) << "no program runs";
  TempDir dir;
  Session session(Settings::headless(dir.path(), ""),
                  std::make_unique<ClosingWindow>(std::deque<Key>{}));
  std::vector<bool> seen;
  session.run({"p", "P", [&] {
                 seen.push_back(UnsavedWorkNow());
                 bool unsaved = true;
                 // The handler captures the flag by reference, so one registration gives both
                 // answers: a value counts as unsaved work, nullopt as none.
                 SetUnsavedWork([&unsaved]() -> std::optional<UnsavedWork> {
                   if (!unsaved) return std::nullopt;
                   return UnsavedWork{"TXT", {}};
                 });
                 seen.push_back(UnsavedWorkNow());
                 unsaved = false;
                 seen.push_back(UnsavedWorkNow());
               }});
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(CloseQuestion, IsShownOverTheTextOrTheGraphicsScreen) {
  for (const bool graphics : {false, true}) {
    TempDir dir;
    auto window = std::make_unique<ClosingWindow>(std::deque<Key>{kEscKey});
    ClosingWindow& w = *window;
    Session session(Settings::headless(dir.path(), ""), std::move(window));
    const RunResult r = session.run({"p", "P", [&] {
                                       if (graphics) graph::InitGraph(graph::CGA, graph::CGAC1);
                                       SetCloseHandler([] { return CloseAction::AskFirst; });
                                       crt::ReadKey();
                                     }});
    // Fatal, because the next line dereferences the frame.
    ASSERT_TRUE(w.shown());
    const Frame& shown = *w.shown();
    if (graphics) {
      const testing::Screen s{shown.width, shown.height, shown.pixels};
      // 39 cells of 8 pixels are 312, which leaves 4 on either side of 320; the top comes to 84.
      const int left = (320 - 39 * 8) / 2, top = 100 - 16;
      EXPECT_TRUE(testing::ShowsText(s, left, top, " Закрыть окно?"_cp, 3, 0));
      EXPECT_EQ(r.frame.pixels, std::vector<std::uint8_t>(r.frame.pixels.size(), 0))
          << "the picture comes back";
    } else {
      // 14 counts screen cells. The UTF-8 literal is longer in bytes.
      EXPECT_EQ(testing::text_at(shown, 21, 11, 14), " Закрыть окно?");
      EXPECT_EQ(testing::text_at(r.frame, 21, 11, 14), std::string(14, ' '));
    }
  }
}

}  // namespace
}  // namespace parta
