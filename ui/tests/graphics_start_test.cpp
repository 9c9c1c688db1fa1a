/*
 * Runs StartGraphics as a program of its own in each mode, because a failed start ends the
 * program. The exit code and the last frame then tell the outcome: graphics for a mode that
 * starts, the message on the text screen for one that fails.
 */
#include "parta/ui/graphics_start.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "parta/graph.h"
#include "parta/testing/case_name.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/temp_dir.h"
#include "parta/testing/text_screen.h"

namespace parta::ui {
namespace {

struct StartCase {
  const char* name;
  int mode;
  bool starts;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name << ": mode " << c.mode << (c.starts ? ", starts" : ", fails");
}

class GraphicsStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GraphicsStart, StartsOrEndsWithTheMessage) {
  const StartCase& c = GetParam();
  parta::testing::TempDir dir;
  const RunResult r = parta::testing::RunProgram(
      {"probe", "Probe", [&c] { StartGraphics(c.mode); }}, dir.path(), "");
  if (c.starts) {
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.frame.graphics);
    return;
  }
  EXPECT_EQ(r.exit_code, 1);
  // The row below can be read as text only if the screen stayed in text mode, so the test stops
  // here otherwise.
  ASSERT_FALSE(r.frame.graphics);
  const std::string line = parta::testing::row_cp866(r.frame, 1);
  // Searching backwards from position 0 can match only at the start of the row, so whatever
  // follows the message does not matter.
  EXPECT_EQ(
      line.rfind(
          (" Graphics System Error: "_cp + graph::GraphErrorMsg(graph::grInvalidMode)).bytes(), 0),
      0u)
      << line;
  // The message ends its line.
  EXPECT_EQ(r.frame.cursor_y, 1);
  // Column 0 is the first one, so the cursor waits at the start of the line after the message.
  EXPECT_EQ(r.frame.cursor_x, 0);
}

// The modes of hanoi and genetics (2) and logic (1), and modes the CGA
// driver does not have.
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsStart,
                         ::testing::Values(StartCase{"Palette1", graph::CGAC1, true},
                                           StartCase{"Palette2", graph::CGAC2, true},
                                           StartCase{"Missing3", 3, false},
                                           StartCase{"Negative", -1, false},
                                           StartCase{"Beyond", 5, false}),
                         parta::testing::CaseName{});

}  // namespace
}  // namespace parta::ui
