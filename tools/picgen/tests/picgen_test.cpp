/*
 * Checks both halves of the picture tool: which sources parse_pictures rejects or reads, and what
 * bytes and pixels draw_picture makes of them. The drawing tests go through draw(), which parses a
 * source, expects no errors and draws its first picture. The pixel cases look at the packed bytes,
 * while the part and lamp cases look at the frame, where Joined() decides whether a current could
 * pass.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "draw.h"
#include "parta/cp866.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"
#include "picture_source.h"

namespace parta::picgen {
namespace {

struct ErrorCase {
  const char* name;
  const char* source;
  const char* error;
};

// Most cases break one rule and keep the others: x 316 and width 8 are multiples of 4, but 316 + 8
// = 324 leaves the picture. From NumberCount to NotInCp866 a valid piece comes first, or the error
// would be about drawing outside any piece. UnknownCommand also shows that blank lines count.
const ErrorCase kErrors[] = {
    {"BeforePicture", "color 1\n", "line 1: color comes before the first picture"},
    {"BadFileName", "picture p1.pic\n", "line 1: picture takes a DOS file name, such as P1.PIC"},
    {"UnknownCommand", "picture A.PIC\n\nsquare 1 2\n", "line 3: unknown command \"square\""},
    {"OutsideAnyPiece", "picture A.PIC\nline 0 0 5 5\n", "line 2: line draws outside any piece"},
    {"PieceNotOnBytes", "picture A.PIC\npiece 2 0 8 8\n",
     "line 2: a piece starts and ends on whole bytes (x and width multiples of 4)"},
    {"PieceOutside", "picture A.PIC\npiece 316 0 8 8\n",
     "line 2: the piece does not fit the 320 x 200 picture"},
    {"BadColour", "picture A.PIC\ncolor 4\n", "line 2: colours are 0 ... 3"},
    {"NumberCount", "picture A.PIC\npiece 0 0 8 8\nrect 1 2 3\n", "line 3: rect takes 4 numbers"},
    {"OnePoint", "picture A.PIC\npiece 0 0 8 8\nline 1 2\n",
     "line 3: line takes two or more points"},
    {"SwitchState", "picture A.PIC\npiece 0 0 8 8\nswitch 1 2 half\n",
     "line 3: switch ends with open or closed"},
    {"OpenQuote", "picture A.PIC\npiece 0 0 8 8\ntext 1 2 \"abc\n",
     "line 3: a text has no closing quote"},
    {"NotInCp866", "picture A.PIC\npiece 0 0 8 8\ntext 1 2 \"a€?\"\n",
     "line 3: the text has a character that CP866 lacks"},
    {"NoPicture", "# nothing\n", "line 1: no picture in the source"},
};

PARTA_PRINTS_FIELDS(ErrorCase)

class PicgenSourceError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PicgenSourceError, NamesTheLine) {
  const ParseResult r = parse_pictures(GetParam().source);
  // One mistake gives one message: a rejected picture line, for example, must not also be reported
  // as a source without pictures.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Sources, PicgenSourceError, ::testing::ValuesIn(kErrors),
                         parta::testing::CaseName());

TEST(PicgenSource, ReadsCommandsWithNumbersWordsAndTexts) {
  const ParseResult r = parse_pictures(
      "picture P2.PIC  # the second\n"
      "piece 0 40 136 40\n"
      "color 2\n"
      "line 6 9 124 9 124 31\n"
      "lamp 124 20 6 on\n"
      "text 30 5 \"Таблица \\\"1\\\"\"\n"
      "picture P1.PIC\n");
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_EQ(r.pictures.size(), 2u);
  EXPECT_EQ(r.pictures[0].file, "P2.PIC");
  const auto& c = r.pictures[0].commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[2].numbers, (std::vector<int>{6, 9, 124, 9, 124, 31}));
  EXPECT_EQ(c[3].line, 5);
  EXPECT_EQ(c[3].word, "on");
  EXPECT_EQ(c[4].text, "Таблица \"1\""_cp.bytes());
  // A picture without commands is accepted and kept.
  EXPECT_TRUE(r.pictures[1].commands.empty());
}

DrawnPicture draw(const std::string& source) {
  const ParseResult r = parse_pictures(source);
  EXPECT_TRUE(r.errors.empty()) << r.errors[0];
  parta::testing::TempDir dir;
  return draw_picture(r.pictures.at(0), dir.path());
}

std::size_t nonzero_bytes(const std::vector<std::uint8_t>& bytes) {
  std::size_t n = 0;
  for (std::uint8_t b : bytes) n += b != 0;
  return n;
}

struct PixelCase {
  const char* name;
  int x, y;
  std::size_t byte;
  std::uint8_t bits;  // colour 2 there
};

// A byte holds four pixels, the leftmost in the top two bits; even lines start at byte 0, odd ones
// at 8192, 80 bytes each. For (6, 2) that is 1 * 80 + 6 / 4 = 81, and colour 2 in the third pair
// is 2 << 2 = 0x08.
const PixelCase kPixels[] = {
    {"Origin", 0, 0, 0, 0x80},
    {"SecondInByte", 1, 0, 0, 0x20},
    {"OddLine", 3, 1, 8192, 0x02},
    {"EvenLine", 6, 2, 81, 0x08},
    {"LastEven", 319, 198, 7999, 0x02},
    {"LastOdd", 319, 199, 16191, 0x02},
    {"Middle", 161, 101, 8192 + 50 * 80 + 40, 0x20},
};

PARTA_PRINTS_FIELDS(PixelCase)

class PicgenLayout : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PicgenLayout, PixelLandsInItsByteAndBits) {
  const PixelCase& c = GetParam();
  const DrawnPicture d = draw("picture T.PIC\npiece 0 0 320 200\ncolor 2\npixel " +
                              std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
  ASSERT_EQ(d.bytes.size(), 16384u);
  EXPECT_EQ(d.bytes[c.byte], c.bits);
  // With the exact value checked above, this shows that no other pixel was touched.
  EXPECT_EQ(nonzero_bytes(d.bytes), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pixels, PicgenLayout, ::testing::ValuesIn(kPixels),
                         parta::testing::CaseName());

TEST(PicgenDraw, PieceCountsFromItsCornerAndKeepsTheDrawingInside) {
  // The first piece covers x 8 ... 23 and y 10 ... 13, and both the bar and the lamp reach far
  // beyond it. The second lies outside the first, so its pixel appears only if a new piece
  // replaces the old limits.
  const DrawnPicture d = draw(
      "picture T.PIC\n"
      "piece 8 10 16 4\n"
      "color 3\n"
      "bar -50 -50 500 500\n"
      "lamp 0 0 30 on\n"
      "piece 40 20 4 1\n"
      "color 1\n"
      "pixel 0 0\n");
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int got = d.frame.pixels[static_cast<std::size_t>(y * 320 + x)];
      if (x >= 8 && x < 24 && y >= 10 && y < 14)
        ASSERT_NE(got, 0) << x << ", " << y;  // the bar, with the lamp's edge over it
      else
        ASSERT_EQ(got, x == 40 && y == 20 ? 1 : 0) << x << ", " << y;
    }
  EXPECT_EQ(d.bytes[10 * 80 + 10], 0x40);  // (40, 20): even line 20 / 2, byte 40 / 4
}

// Whether the drawn pixels join (a, y) to (b, y), neighbours counted in eight directions.
bool Joined(const Frame& f, int a, int b, int y) {
  std::vector<bool> seen(f.pixels.size());
  std::vector<std::pair<int, int>> todo{{a, y}};
  // Any colour but 0 conducts, so a part need not have the colour of the wire.
  auto drawn = [&](int x, int yy) {
    return x >= 0 && x < 320 && yy >= 0 && yy < 200 &&
           f.pixels[static_cast<std::size_t>(yy * 320 + x)] != 0;
  };
  while (!todo.empty()) {
    auto [x, yy] = todo.back();
    todo.pop_back();
    const std::size_t at = static_cast<std::size_t>(yy * 320 + x);
    if (!drawn(x, yy) || seen[at]) continue;
    if (x == b && yy == y) return true;
    // Marked when taken, not when pushed: a pixel may wait on the stack several times but spreads
    // only once, which ends the search.
    seen[at] = true;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) todo.push_back({x + dx, yy + dy});
  }
  return false;
}

struct PartCase {
  const char* name;
  const char* part;  // drawn at (30, 20) over a wire from 10 to 60
  bool conducts;
};

const PartCase kParts[] = {
    {"SwitchClosed", "switch 30 20 closed", true},
    {"SwitchOpen", "switch 30 20 open", false},
    {"ButtonReleased", "button 30 20 released", true},
    {"ButtonPressed", "button 30 20 pressed", false},
};

PARTA_PRINTS_FIELDS(PartCase)

class PicgenPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(PicgenPart, ClosesTheWireOrOpensIt) {
  // The wire comes first because the part clears its own gap, here from x = 30 to 46; drawn
  // afterwards, the wire would bridge an open switch.
  const DrawnPicture d =
      draw(std::string("picture T.PIC\npiece 0 0 320 200\ncolor 1\nline 10 20 60 20\n") +
           GetParam().part + "\n");
  EXPECT_EQ(Joined(d.frame, 10, 60, 20), GetParam().conducts);
}

INSTANTIATE_TEST_SUITE_P(Parts, PicgenPart, ::testing::ValuesIn(kParts),
                         parta::testing::CaseName());

TEST(PicgenDraw, LitLampIsFilledAndDarkOneHollow) {
  auto inside = [](const DrawnPicture& d, int color) {
    int n = 0;  // pixels of the colour within the lamp of radius 7 at (30, 20)
    // The box has 13 x 11 = 143 pixels, so more than 60 of one colour mean a filled area and not
    // just an outline.
    for (int y = 15; y <= 25; ++y)
      for (int x = 24; x <= 36; ++x)
        n += d.frame.pixels[static_cast<std::size_t>(y * 320 + x)] == color;
    return n;
  };
  const std::string wire = "picture T.PIC\npiece 0 0 320 200\ncolor 1\nline 10 20 60 20\n";
  const DrawnPicture on = draw(wire + "lamp 30 20 7 on\n");
  const DrawnPicture off = draw(wire + "lamp 30 20 7 off\n");
  EXPECT_GT(inside(on, 3), 60);
  EXPECT_EQ(inside(off, 3), 0);
  EXPECT_GT(inside(off, 0), 60);
  EXPECT_TRUE(Joined(off.frame, 10, 60, 20));  // the wire runs on through the lamp
}

}  // namespace
}  // namespace parta::picgen
