#include <gtest/gtest.h>

#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"
#include "parta/testing/graphics_screen.h"

namespace parta {
namespace {

using testing::RunProgram;
using testing::Screen;
using testing::ShowsText;
using testing::TempDir;

// The stop's line is seen on a graphics screen, as the BIOS teletype wrote
// it: 8 x 8 glyphs at the text cursor in the mode's highest colour.
TEST(StopLine, IsWrittenOnAGraphicsScreenAtTheTextCursor) {
  struct Case {
    int mode;
    int color;
  };
  for (const Case c : {Case{graph::CGAHi, 1}, Case{graph::CGAC1, 3}}) {
    TempDir dir;
    const RunResult r = RunProgram({"stop", "Stop",
                                    [&] {
                                      graph::InitGraph(graph::CGA, c.mode);
                                      graph::SetFillStyle(graph::SolidFill, 2);
                                      graph::Bar(0, 0, 319, 199);
                                      crt::GotoXY(3, 5);
                                      dos::Check(103, "0000:0010");
                                    }},
                                   dir.path(), "");
    EXPECT_EQ(r.exit_code, 103);
    EXPECT_EQ(r.stop_line, "Runtime error 103 at 0000:0010.");
    const Screen s{r.frame.width, r.frame.height, r.frame.pixels};
    EXPECT_TRUE(ShowsText(s, 16, 32, Cp866View::FromBytes(r.stop_line), c.color, 0)) << c.mode;
  }
}

}  // namespace
}  // namespace parta
