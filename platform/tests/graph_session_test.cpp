// The graphics library through a program run.
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <vector>

#include "graph/font.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/session.h"
#include "parta/testing/case_name.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta::graph {
namespace {

// What a test program saw while it ran (programs are plain functions).
std::vector<int> g_seen;
std::vector<std::uint8_t> g_block;

// Runs `main` as a program in a temporary directory of its own and returns the last screen. Both
// records are cleared first, so a test with two runs sees only the second run's values after it.
// The exit code check catches a program that a runtime error stopped early.
Frame run_program(ProgramMain main) {
  testing::TempDir dir;
  g_seen.clear();
  g_block.clear();
  RunResult r = testing::RunBody(dir.path(), "", std::move(main));
  EXPECT_EQ(r.exit_code, 0);
  return r.frame;
}

// The w x h pixels at (x, y) as ASCII art: '.' for 0, '#' for 1, digits above.
std::string region(const Frame& f, int x, int y, int w, int h) {
  std::string s;
  for (int r = y; r < y + h; ++r) {
    for (int c = x; c < x + w; ++c) {
      // Pixels lie row by row, one element each. Nothing checks the rectangle, so it must lie
      // inside the frame.
      int v = f.pixels[static_cast<std::size_t>(r * f.width + c)];
      s += v == 0 ? '.' : v == 1 ? '#' : static_cast<char>('0' + v);
    }
    s += '\n';
  }
  return s;
}

// Drops one leading newline, so that a raw string can begin on its own line and its rows stay
// aligned. The text must not be empty, because front() needs a character.
std::string art(std::string_view s) { return std::string(s.substr(s.front() == '\n' ? 1 : 0)); }

TEST(GraphSession, InitGraphSetsUpTheModeAndDrawsInTheLargestColour) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    g_seen = {GraphResult(), GetMaxX(), GetMaxY(), GetMaxColor(), GetColor()};
    Line(1, 1, 4, 1);
    g_seen.push_back(GetPixel(2, 1));
    g_seen.push_back(GetPixel(2, 2));
  });
  EXPECT_EQ(g_seen, (std::vector<int>{grOk, 319, 199, 3, 3, 3, 0}));
  EXPECT_TRUE(f.graphics);
  EXPECT_EQ(f.graph_mode, CGAC1);
  EXPECT_EQ(f.width, 320);
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(region(f, 0, 0, 6, 2), "......\n.3333.\n");
}

TEST(GraphSession, HighResolutionMode) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAHi);
    g_seen = {GraphResult(), GetMaxX(), GetMaxY(), GetMaxColor()};
  });
  EXPECT_EQ(g_seen, (std::vector<int>{grOk, 639, 199, 1}));
  // One element per pixel even in the two-colour mode, not eight pixels packed in a byte.
  EXPECT_EQ(f.pixels.size(), 640u * 200u);
}

TEST(GraphSession, BadDriverOrModeLeavesTextModeAndReportsOnce) {
  Frame f = run_program([] {
    InitGraph(CGA, 3);
    g_seen.push_back(GraphResult());
    g_seen.push_back(GraphResult());  // reset by the first call
    InitGraph(7, CGAC1);
    g_seen.push_back(GraphResult());
    Line(0, 0, 10, 10);  // no graphics: nothing happens
  });
  EXPECT_EQ(g_seen, (std::vector<int>{grInvalidMode, grOk, grNotDetected}));
  EXPECT_FALSE(f.graphics);
  EXPECT_FALSE(GraphErrorMsg(grInvalidMode).empty());
  EXPECT_NE(GraphErrorMsg(grInvalidMode), GraphErrorMsg(grNotDetected));
}

TEST(GraphSession, CloseGraphReturnsToEightyColumnText) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAHi);
    CloseGraph();
  });
  EXPECT_FALSE(f.graphics);
  EXPECT_EQ(f.text_cols, 80);
}

TEST(GraphSession, LeavingGraphicsKeepsTheFortyColumnTextMode) {
  Frame closed = run_program([] {
    // Forty columns differ from the eighty that CloseGraph gives in the test above, so the mode in
    // use before InitGraph must have been remembered. Both ways out of graphics are tried.
    crt::TextMode(crt::C40);
    InitGraph(CGA, CGAHi);
    CloseGraph();
  });
  Frame restored = run_program([] {
    crt::TextMode(crt::C40);
    InitGraph(CGA, CGAC1);
    RestoreCrtMode();
  });
  EXPECT_FALSE(closed.graphics);
  EXPECT_EQ(closed.text_cols, 40);
  EXPECT_FALSE(restored.graphics);
  EXPECT_EQ(restored.text_cols, 40);
}

TEST(GraphSession, ColoursAboveTheLargestDrawAsTheLargest) {
  Frame f1 = run_program([] {
    InitGraph(CGA, CGAC2);
    SetColor(15);
    Line(0, 0, 1, 0);
    // 4 tells limiting from masking: its low two bits are 0 and would draw nothing, while limiting
    // gives 3. The fill colour 9 does the same, as masking would make it 1. The last pixel's 2 is
    // in range and stays 2.
    PutPixel(2, 0, 4);
    SetFillStyle(SolidFill, 9);
    Bar(3, 0, 3, 0);
    SetColor(2);
    Line(4, 0, 4, 0);
  });
  EXPECT_EQ(region(f1, 0, 0, 5, 1), "33332\n");
  Frame f4 = run_program([] {
    InitGraph(CGA, CGAHi);
    SetColor(2);
    Line(0, 0, 1, 0);
    PutPixel(2, 0, 15);
  });
  EXPECT_EQ(region(f4, 0, 0, 4, 1), "###.\n");
}

TEST(GraphSession, ViewportMakesCoordinatesRelativeAndClips) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    // The corners are screen coordinates and inclusive: columns 2 to 6, rows 1 to 3.
    SetViewPort(2, 1, 6, 3, true);
    SetColor(1);
    Line(-10, 1, 100, 1);  // relative row 1 = screen row 2
    PutPixel(0, 0, 2);     // the viewport's corner
    PutPixel(5, 0, 2);     // just right of it: clipped
    // GetPixel is relative too, so (0, 1) finds the clipped line. The position is still 0, 0
    // because Line, unlike LineTo, does not move it.
    g_seen = {GetPixel(0, 0), GetPixel(0, 1), GetX(), GetY()};
    SetViewPort(1, 4, 3, 5, false);
    // The viewport is only three columns wide, but with clipping off the line covers screen
    // columns 1 to 8 of row 4.
    Line(0, 0, 7, 0);  // not clipped
  });
  EXPECT_EQ(g_seen, (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(region(f, 0, 0, 9, 5), art(R"(
.........
..2......
..#####..
.........
.########
)"));
}

TEST(GraphSession, ViewportOutsideTheScreenIsRefused) {
  run_program([] {
    InitGraph(CGA, CGAC1);
    // 320 is one past the last column, 319, so the whole call is refused.
    SetViewPort(10, 10, 320, 20, true);
    g_seen.push_back(GraphResult());
    PutPixel(0, 0, 1);
    g_seen.push_back(GetPixel(0, 0));  // still the full screen
  });
  EXPECT_EQ(g_seen, (std::vector<int>{grError, 1}));
}

// A style the library cannot draw sets grError; lines and bars stay solid.
struct StyleCase {
  const char* name;
  bool line;  // SetLineStyle(a, pattern, b), else SetFillStyle(a, 2)
  int a;
  unsigned pattern;
  int b;
  int result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StyleCase's namespace. A
// failing case then prints as its call and the expected result.
void PrintTo(const StyleCase& c, std::ostream* os) {
  *os << c.name << (c.line ? ": SetLineStyle(" : ": SetFillStyle(") << c.a << ", " << c.pattern
      << ", " << c.b << ") -> " << c.result;
}

class GraphStyle : public ::testing::TestWithParam<StyleCase> {};

TEST_P(GraphStyle, UndrawableStylesSetTheResult) {
  // Static, so that the lambda can read it without a capture. The value is assigned on a line of
  // its own because a static's initialiser runs only once, and later cases would repeat the first
  // one's values.
  static StyleCase c;
  c = GetParam();
  const Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    if (c.line)
      SetLineStyle(c.a, c.pattern, c.b);
    else
      SetFillStyle(c.a, 2);
    g_seen.push_back(GraphResult());
    Line(0, 0, 3, 0);
    // Corners are inclusive, so equal y values still give a bar one row high.
    Bar(0, 2, 3, 2);
  });
  EXPECT_EQ(g_seen, std::vector<int>{c.result});
  const bool empty_fill = !c.line && c.a == 0;
  // In the line cases no fill style is set, so the bar has the default colour 3. In the fill cases
  // a refused style still takes the colour: HatchFill gives grError and a solid bar in 2. Only
  // style 0, the empty fill, leaves the row blank.
  EXPECT_EQ(region(f, 0, 0, 4, 3), empty_fill ? "3333\n....\n....\n"
                                   : c.line   ? "3333\n....\n3333\n"
                                              : "3333\n....\n2222\n");
}

// Style 4 takes its pattern from the argument. With all sixteen bits set it equals a solid line
// and is accepted; 0xF0F0 has gaps and is refused, as is a width of 3.
INSTANTIATE_TEST_SUITE_P(
    Styles, GraphStyle,
    ::testing::Values(StyleCase{"SolidLine", true, SolidLn, 0, NormWidth, grOk},
                      StyleCase{"UserAllOnes", true, 4, 0xFFFF, NormWidth, grOk},
                      StyleCase{"Dotted", true, 1, 0, NormWidth, grError},
                      StyleCase{"UserDashed", true, 4, 0xF0F0, NormWidth, grError},
                      StyleCase{"Thick", true, SolidLn, 0, 3, grError},
                      StyleCase{"UnknownLine", true, 9, 0, NormWidth, grError},
                      StyleCase{"EmptyFill", false, 0, 0, 0, grOk},
                      StyleCase{"SolidFill", false, SolidFill, 0, 0, grOk},
                      StyleCase{"HatchFill", false, 7, 0, 0, grError},
                      StyleCase{"UnknownFill", false, 13, 0, 0, grError}),
    testing::CaseName{});

TEST(GraphSession, LineToDrawsFromTheCurrentPositionAndMovesIt) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    MoveTo(1, 0);
    LineTo(3, 0);
    LineTo(3, 2);
    g_seen = {GetX(), GetY()};
  });
  EXPECT_EQ(g_seen, (std::vector<int>{3, 2}));
  EXPECT_EQ(region(f, 0, 0, 5, 3), ".333.\n...3.\n...3.\n");
}

// The y radius follows the pixel shape: 3 * 5/6 rounds to 3 lines in the
// 320-wide modes, 3 * 5/12 to 1 line at 640.
TEST(GraphSession, CircleIsCorrectedForThePixelShape) {
  // 3 * 5/6 = 2.5 rounds up to 3, so the circle spans rows 0 to 6 around row 3, as many as its
  // columns.
  Frame f1 = run_program([] {
    InitGraph(CGA, CGAC1);
    SetColor(1);
    Circle(3, 3, 3);
  });
  EXPECT_EQ(region(f1, 0, 0, 8, 8), art(R"(
..###...
.#...#..
#.....#.
#.....#.
#.....#.
.#...#..
..###...
........
)"));
  // 3 * 5/12 = 1.25 rounds to 1, so the same radius covers only rows 0 to 2 but still seven
  // columns.
  Frame f4 = run_program([] {
    InitGraph(CGA, CGAHi);
    Circle(3, 1, 3);
  });
  EXPECT_EQ(region(f4, 0, 0, 8, 4), art(R"(
.#####..
#.....#.
.#####..
........
)"));
}

TEST(GraphSession, BarAndFloodFillUseTheFillColour) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    SetColor(1);
    Rectangle(0, 0, 4, 3);
    SetFillStyle(SolidFill, 2);
    // The last argument is the border colour: the fill spreads from (2, 1) and stops at the
    // rectangle, which was drawn in 1.
    FloodFill(2, 1, 1);
    Bar(6, 0, 7, 1);
  });
  EXPECT_EQ(region(f, 0, 0, 9, 5), art(R"(
#####.22.
#222#.22.
#222#....
#####....
.........
)"));
}

TEST(GraphSession, ImageBlocksKeepTheModesPixelWidth) {
  run_program([] {
    InitGraph(CGA, CGAC1);
    PutPixel(1, 0, 1);
    PutPixel(4, 0, 3);
    // Four header bytes, then whole bytes per row: five pixels of 2 bits are 10 bits, so 2 bytes,
    // 6 in all.
    g_seen.push_back(static_cast<int>(ImageSize(0, 0, 4, 0)));
    g_block.resize(ImageSize(0, 0, 4, 0));
    GetImage(0, 0, 4, 0, g_block.data());
  });
  EXPECT_EQ(g_seen, (std::vector<int>{6}));
  // The header holds width - 1 = 4 and height - 1 = 0 as little-endian words. The pixels 0, 1, 0,
  // 0 pack from the left into 0x10, and the fifth, 3, starts the next byte as 0xC0.
  EXPECT_EQ(g_block, (std::vector<std::uint8_t>{0x04, 0x00, 0x00, 0x00, 0x10, 0xC0}));

  Frame f = run_program([] {
    InitGraph(CGA, CGAHi);
    SetViewPort(8, 0, 639, 199, true);
    PutPixel(0, 0, 1);
    PutPixel(8, 1, 1);
    g_seen.push_back(static_cast<int>(ImageSize(0, 0, 8, 1)));
    g_block.resize(ImageSize(0, 0, 8, 1));
    GetImage(0, 0, 8, 1, g_block.data());
    PutImage(0, 2, g_block.data(), XORPut);
    // The second copy lies one column to the right, over most of the first. Its zero pixels leave
    // the first copy's dots alone under XOR; CopyPut would have erased the dot at (8, 3).
    PutImage(1, 2, g_block.data(), XORPut);
  });
  EXPECT_EQ(g_seen, (std::vector<int>{8}));
  // One bit per pixel here: nine pixels need 2 bytes a row, so two rows and the header make 8. The
  // dot at column 8 is the top bit of its row's second byte.
  EXPECT_EQ(g_block, (std::vector<std::uint8_t>{0x08, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x80}));
  EXPECT_EQ(region(f, 8, 2, 10, 2), "##........\n........##\n");
}

// A buffer that holds less than the block refuses the call and touches
// nothing: the block is read or drawn whole or not at all.
TEST(GraphSession, ImageCallsWithASizeRefuseAShortBuffer) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAHi);
    PutPixel(0, 0, 1);
    // 0xEE is a marker: byte 4, the first after the header, still holds it if the refused GetImage
    // wrote no pixels.
    std::vector<std::uint8_t> whole(ImageSize(0, 0, 8, 1), 0xEE);
    std::vector<std::uint8_t> short_by_one(whole.size() - 1, 0xEE);
    GetImage(0, 0, 8, 1, std::span<std::uint8_t>(short_by_one));
    g_seen.push_back(GraphResult());
    g_seen.push_back(short_by_one[4]);  // untouched
    GetImage(0, 0, 8, 1, std::span<std::uint8_t>(whole));
    g_seen.push_back(GraphResult());
    PutImage(0, 4, std::span<const std::uint8_t>(whole).first(whole.size() - 1), CopyPut);
    g_seen.push_back(GraphResult());
    // Three bytes do not even hold the four-byte header, so the block's own size cannot be read
    // from them. The call before had the header and lacked only the last pixel byte.
    PutImage(0, 6, std::span<const std::uint8_t>(whole).first(3), CopyPut);
    g_seen.push_back(GraphResult());
    PutImage(0, 2, std::span<const std::uint8_t>(whole), CopyPut);
    g_seen.push_back(GraphResult());
  });
  EXPECT_EQ(g_seen, (std::vector<int>{grError, 0xEE, grOk, grError, grError, grOk}));
  // Shows screen rows 2 to 6. A refused PutImage that drew anyway would leave a dot in row 4 or 6.
  EXPECT_EQ(region(f, 0, 2, 2, 5), "#.\n..\n..\n..\n..\n");
}

TEST(GraphSession, OutTextXYDrawsTheFontTableBits) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    SetColor(2);
    OutTextXY(10, 20, "A");
  });
  // By default the point is the top left corner of the text. Set bits, read from bit 7 at the
  // left, must have colour 2 and clear bits stay 0.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      EXPECT_EQ(f.pixels[static_cast<std::size_t>((20 + row) * 320 + 10 + col)],
                (glyph8('A')[static_cast<std::size_t>(row)] & (0x80 >> col)) ? 2 : 0)
          << col << "," << row;
}

TEST(GraphSession, TextJustificationPlacesTheTextAroundThePoint) {
  Frame f = run_program([] {
    InitGraph(CGA, CGAC1);
    SetTextJustify(2, 0);  // right, bottom: the text ends just before the point
    // 0xDB fills its 8x8 cell, so two of them make a solid 16x8 block whose edges can be probed:
    // columns 24 to 39, rows 32 to 39.
    OutTextXY(40, 40, Cp866View::FromBytes("\xDB\xDB"));
    SetTextJustify(1, 1);  // centred both ways
    OutTextXY(100, 100, Cp866View::FromBytes("\xDB\xDB"));
  });
  auto lit = [&](int x, int y) { return f.pixels[static_cast<std::size_t>(y * 320 + x)] != 0; };
  EXPECT_TRUE(lit(24, 32) && lit(39, 39));
  EXPECT_FALSE(lit(40, 39) || lit(39, 40) || lit(23, 32) || lit(24, 31));
  // Centred on (100, 100) the block starts at 100 - 8 = 92 and 100 - 4 = 96, and ends at 107 and
  // 103. Opposite corners must be lit and the pixels just outside dark.
  EXPECT_TRUE(lit(92, 96) && lit(107, 103));
  EXPECT_FALSE(lit(91, 96) || lit(108, 103) || lit(92, 95) || lit(92, 104));
}

}  // namespace
}  // namespace parta::graph
