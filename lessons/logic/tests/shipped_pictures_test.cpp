// The pictures drawn at build time from data/logic_pictures.txt.
#include <gtest/gtest.h>

#include <string>

#include "elements.h"
#include "logic_test_support.h"

namespace parta::logic::testing {
namespace {

struct Shipped {
  std::string p1 = parta::testing::read_file(PARTA_LOGIC_PICTURES "/P1.PIC");
  std::string p2 = parta::testing::read_file(PARTA_LOGIC_PICTURES "/P2.PIC");

  int Pixel(Source source, int x, int y) const {
    const std::string& bytes = source == Source::P1 ? p1 : p2;
    return static_cast<std::uint8_t>(bytes[ByteOf(x, y)]) >> ShiftOf(x) & 3;
  }
  // Pixels of the piece's lines first ... last that are not colour 0.
  int Drawn(const Piece& p, int first, int last) const {
    int n = 0;
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < p.width; ++x) n += Pixel(p.source, p.x + x, p.y + y) != 0;
    return n;
  }
};

TEST(LogicShippedPictures, AreScreenImagesWithTheUnusedBytesClear) {
  const Shipped s;
  for (const std::string* bytes : {&s.p1, &s.p2}) {
    ASSERT_EQ(bytes->size(), 16384u);
    for (std::size_t i : {8000u, 8100u, 8191u, 16192u, 16383u}) EXPECT_EQ((*bytes)[i], 0) << i;
  }
}

TEST(LogicShippedPictures, EveryPieceShowsSomething) {
  const Shipped s;
  EXPECT_GT(s.Drawn(TableFrame().piece, 0, 127), 500);
  for (int e = 0; e < kElementCount; ++e) {
    EXPECT_GT(s.Drawn(Symbol(e).piece, 0, 39), 100) << e;
    for (int row = 0; row <= LastRow(e); ++row) {
      const Piece p = Illustration(e, row).piece;
      EXPECT_GT(s.Drawn(p, 0, p.height - 1), 300) << e << ", " << row;
    }
  }
}

TEST(LogicShippedPictures, LeaveBlankWhatTheLessonClearsWithOrLeavesBehind) {
  const Shipped s;
  EXPECT_EQ(s.Drawn(kBlankBand, 0, 0), 0);
  // Lines 80 ... 89 of the ИЛИ and НЕ pieces lie below the cleared area on the screen.
  for (int e : {kOr, kNot})
    for (int row = 0; row <= LastRow(e); ++row)
      EXPECT_EQ(s.Drawn(Illustration(e, row).piece, 80, 89), 0) << e << ", " << row;
}

}  // namespace
}  // namespace parta::logic::testing
