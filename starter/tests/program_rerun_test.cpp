// Every program of the suite keeps its state per run: run twice in one
// session, it shows the same first screen both times. A mutable static would
// show here, as it would in the launcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lesson_table.h"
#include "menu.h"
#include "parta/session.h"
#include "parta/testing/closing_window.h"
#include "parta/testing/temp_dir.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

std::vector<const ProgramInfo*> suite_programs() {
  std::vector<const ProgramInfo*> programs{&menu::program()};
  for (const LessonProgram& lesson : built_lessons()) programs.push_back(&lesson.program());
  return programs;
}

bool same_screen(const Frame& a, const Frame& b) {
  if (a.graphics != b.graphics) return false;
  if (a.graphics) return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  for (std::size_t i = 0; i < a.cells.size(); ++i)
    if (a.cells[i].ch != b.cells[i].ch || a.cells[i].attr != b.cells[i].attr) return false;
  return a.text_cols == b.text_cols;
}

TEST(ProgramRerun, EachProgramShowsTheSameFirstScreenTwice) {
  for (const ProgramInfo* program : suite_programs()) {
    testing::TempDir dir;
    // Each run starts in a directory of its own, so files the first run
    // leaves do not change what the second one shows.
    fs::create_directories(dir.path() / "FIRST");
    fs::create_directories(dir.path() / "SECOND");
    Settings settings = Settings::headless(dir.path(), "");
    settings.seed = 7;
    settings.clock = "2026-09-01 09:00:00";
    Session session(std::move(settings), std::make_unique<HeadlessHost>());
    const RunResult first = session.run(*program, StartPlace{'C', "\\FIRST"});
    const RunResult second = session.run(*program, StartPlace{'C', "\\SECOND"});
    EXPECT_EQ(first.exit_code, kExitScriptExhausted) << program->name;
    EXPECT_EQ(second.exit_code, first.exit_code) << program->name;
    EXPECT_TRUE(same_screen(first.frame, second.frame)) << program->name;
  }
}

// Closing the window on a program's first screen, with nothing unsaved yet,
// ends it at once with the closed-window code.
TEST(ProgramClose, EachProgramEndsAtOnceWhenClosedWithNothingUnsaved) {
  for (const ProgramInfo* program : suite_programs()) {
    testing::TempDir dir;
    auto window = std::make_unique<testing::ClosingWindow>();
    testing::ClosingWindow& w = *window;
    Settings settings = Settings::headless(dir.path(), "");
    settings.seed = 7;
    Session session(std::move(settings), std::move(window));
    const RunResult r = session.run(*program);
    EXPECT_TRUE(w.asked()) << program->name;
    EXPECT_EQ(r.exit_code, kExitWindowClosed) << program->name;
    EXPECT_FALSE(w.shown()) << program->name << " asked a question";
  }
}

}  // namespace
}  // namespace parta::starter
