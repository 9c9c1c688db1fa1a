#include <gtest/gtest.h>

#include <string>

#include "logic_test_support.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::logic::testing {
namespace {

using parta::testing::write_file;

struct MissingCase {
  const char* name;
  bool p1, p2;
};

const MissingCase kMissing[] = {
    {"NoP1", false, true}, {"NoP2", true, false}, {"Neither", false, false}};

PARTA_PRINTS_FIELDS(MissingCase)

class LogicMissingPicture : public ::testing::TestWithParam<MissingCase> {};

TEST_P(LogicMissingPicture, SaysSoWaitsForAKeyAndEndsWithCode1) {
  TempDir dir;
  if (GetParam().p1) write_file(dir.path() / "P1.PIC", PatternBytes(File::P1));
  if (GetParam().p2) write_file(dir.path() / "P2.PIC", PatternBytes(File::P2));
  const RunResult r = RunLesson(dir.path(), "snap:message Enter Enter");
  EXPECT_EQ(r.exit_code, 1);
  const Screen s = ReadSnapshot(dir.path() / "message.pgm");
  ASSERT_EQ(s.width, 320);
  EXPECT_TRUE(ShowsText(s, 60, 96, "Can't open file for input", 3, 0));
  int drawn = 0;  // nothing but the message's letters
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (s.at(x, y) != 0 && !(y >= 96 && y < 104 && x >= 60 && x < 60 + 8 * 25)) ++drawn;
  EXPECT_EQ(drawn, 0);
  // It waits for that key: without one the script runs out.
  EXPECT_EQ(RunLesson(dir.path(), "").exit_code, kExitScriptExhausted);
}

INSTANTIATE_TEST_SUITE_P(Files, LogicMissingPicture, ::testing::ValuesIn(kMissing),
                         parta::testing::CaseName());

// The start screen with P2.PIC replaced by `p2` (P1.PIC the test pattern).
Screen StartWithP2(const std::string& p2, const std::string& keys = "") {
  TempDir dir;
  write_file(dir.path() / "P1.PIC", PatternBytes(File::P1));
  write_file(dir.path() / "P2.PIC", p2);
  RunLesson(dir.path(), keys + " snap:end");
  return ReadSnapshot(dir.path() / "end.pgm");
}

TEST(LogicPictureFile, ShortFileIsUsedAsFarAsItGoes) {
  // 8000 bytes: every even line of the picture, none of the odd ones.
  const Screen s = StartWithP2(PatternBytes(File::P2).substr(0, 8000));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(s.at(80 + x, 32 + y), y % 2 == 0 ? PatternColor(File::P2, 268 + x, y) : 0)
          << x << ", " << y;
  EXPECT_TRUE(MenuSelects(s, 0));

  // An empty file: blank pieces, and the lesson goes on.
  const Screen empty = StartWithP2("", "Enter Down Esc Right");
  for (int y = 32; y < 160; ++y)
    for (int x = 0; x < 320; ++x)
      if (!InTableCell(x, y)) {
        ASSERT_EQ(empty.at(x, y), 0) << x << ", " << y;
      }
  EXPECT_TRUE(MenuSelects(empty, 1));
}

TEST(LogicPictureFile, LongerFileIsReadForItsFirst16384Bytes) {
  const std::string exact = PatternBytes(File::P2);
  const Screen a = StartWithP2(exact, "Enter Down Down Down");
  const Screen b = StartWithP2(exact + std::string(5000, '\xFF'), "Enter Down Down Down");
  EXPECT_EQ(a.pixels, b.pixels);
}

class LogicPictureRead : public ::testing::Test {
 protected:
  void TearDown() override { dos::SetFaultHook({}); }
};

TEST_F(LogicPictureRead, ReadsOnWhenAReadBringsOnlyPart) {
  const std::string keys = "Right Enter Left Enter Down";
  const Screen whole = StartWithP2(PatternBytes(File::P2), keys);
  dos::SetFaultHook(
      [](dos::FileOp op) { return op == dos::FileOp::Read ? dos::kShortTransfer : 0; });
  EXPECT_EQ(StartWithP2(PatternBytes(File::P2), keys).pixels, whole.pixels);
}

TEST_F(LogicPictureRead, FailedReadKeepsWhatCame) {
  int reads = 0;  // P1.PIC comes in one read; the first read of P2.PIC fails
  dos::SetFaultHook(
      [&](dos::FileOp op) { return op == dos::FileOp::Read && ++reads == 2 ? 5 : 0; });
  const Screen s = StartWithP2(PatternBytes(File::P2));
  for (int y = 32; y < 72; ++y)
    for (int x = 80; x < 120; ++x) ASSERT_EQ(s.at(x, y), 0) << x << ", " << y;
  EXPECT_TRUE(MenuSelects(s, 0));
}

struct PixelCase {
  const char* name;
  int x, y;  // in P2.PIC
  int screen_x, screen_y;
};

// Pixels of the symbol of И (P2 268, 0 at 80, 32) and of the table frame
// (P2 144, 0 at 192, 32): even and odd lines, each place in a byte.
const PixelCase kPixels[] = {
    {"SymbolFirst", 268, 0, 80, 32},   {"SymbolSecondInByte", 269, 0, 81, 32},
    {"SymbolOddLine", 270, 1, 82, 33}, {"SymbolLastInByte", 271, 7, 83, 39},
    {"SymbolLast", 307, 39, 119, 71},  {"FrameCorner", 144, 0, 192, 32},
    {"FrameLast", 251, 127, 299, 159}, {"FrameMiddle", 197, 61, 245, 93},
};

PARTA_PRINTS_FIELDS(PixelCase)

class LogicPictureLayout : public ::testing::TestWithParam<PixelCase> {};

// A pixel of the file at (x, y) is byte (y mod 2) * 8192 + (y div 2) * 80 +
// x div 4, bits 7 - 2 (x mod 4) and 6 - 2 (x mod 4).
TEST_P(LogicPictureLayout, PixelOfTheFileLandsInItsPlaceOnTheScreen) {
  const PixelCase& c = GetParam();
  std::string p2(16384, '\0');
  const std::size_t byte = static_cast<std::size_t>(c.y % 2) * 8192 +
                           static_cast<std::size_t>(c.y / 2) * 80 +
                           static_cast<std::size_t>(c.x / 4);
  p2[byte] = static_cast<char>(2 << (6 - 2 * (c.x % 4)));
  const Screen s = StartWithP2(p2);
  for (int y = 32; y < 160; ++y)
    for (int x = 80; x < 300; ++x) {
      if (InTableCell(x, y)) continue;
      ASSERT_EQ(s.at(x, y), x == c.screen_x && y == c.screen_y ? 2 : 0) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Pixels, LogicPictureLayout, ::testing::ValuesIn(kPixels),
                         parta::testing::CaseName());

}  // namespace
}  // namespace parta::logic::testing
