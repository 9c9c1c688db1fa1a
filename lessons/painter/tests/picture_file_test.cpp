#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "painter_test_support.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/closing_window.h"
#include "parta/testing/host_files.h"
#include "parta/testing/print_fields.h"

namespace parta::painter::testing {
namespace {

// A byte holds four 2-bit pixels, so a row of 276 takes 276 / 4 = 69 bytes and the whole file 4 +
// 187 x 69 = 12907.
constexpr std::size_t kRowBytes = 69;
constexpr std::size_t kFileSize = 4 + 187 * kRowBytes;

// The leftmost pixel of a byte sits in its top two bits: x = 5 is in byte 1 of the row, shifted
// right by 4. Works only for blocks of the full area width, since the row length is fixed.
int file_pixel(const std::vector<std::uint8_t>& bytes, int x, int y) {
  const std::uint8_t b =
      bytes[4 + static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x / 4)];
  return b >> (6 - 2 * (x % 4)) & 3;
}

// A picture file with the given header and a diagonal pattern of all colours.
void write_gre(const fs::path& file, int width_minus_1 = 275, int height_minus_1 = 186,
               std::size_t size = kFileSize) {
  std::vector<std::uint8_t> bytes(size);
  const std::uint8_t header[4] = {
      static_cast<std::uint8_t>(width_minus_1), static_cast<std::uint8_t>(width_minus_1 >> 8),
      static_cast<std::uint8_t>(height_minus_1), static_cast<std::uint8_t>(height_minus_1 >> 8)};
  // 37 is odd, so 256 bytes in a row take all 256 values and every colour occurs. A row further
  // down the value changes by 69 x 37 modulo 256 = 249, so a picture shifted by one row does not
  // match.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = i < 4 ? header[i] : static_cast<std::uint8_t>(i * 37);
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the painter opens it.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

bool area_matches_file(const Frame& f, const std::vector<std::uint8_t>& bytes) {
  for (int y = 0; y < kAreaHeight; ++y)
    for (int x = 0; x < kAreaWidth; ++x)
      if (area_pixel(f, x, y) != file_pixel(bytes, x, y)) return false;
  return true;
}

bool prompt_line_clear(const Frame& f) {
  for (int y = 191; y <= 199; ++y)
    for (int x = 50; x <= 314; ++x)
      if (pixel(f, x, y) != 0) return false;
  return true;
}

// A drawing in three colours touching the area's edges.
const std::string kDrawing =
    draw_box_keys() + select(Box, Colour) + "Enter " + select(Colour, Circle) + "Enter " +
    Repeat("Ctrl+Home", 4) + "Enter Ctrl+PgDn Enter Esc " + select(Circle, Colour) + "Enter " +
    select(Colour, Line) + "Enter Enter " + Repeat("Ctrl+PgDn", 7) + "Enter Esc ";

TEST(PictureFile, IsTheImageBlockOfTheAreaAndReadsBackPixelForPixel) {
  TestDir dir;
  const std::string write = kDrawing + select(Line, Write) + "Enter \"pic\" Enter";
  const RunResult written = run_painter(dir, write);
  // Running out of keys means the painter was still working after the write; a failed write would
  // have ended it with another code.
  ASSERT_EQ(written.exit_code, kExitScriptExhausted);
  // The line of the drawing comes after two colour changes, 1 to 2 to 3. Colour 3 sets both bits
  // of a pixel, so its presence makes the comparison with the file meaningful.
  EXPECT_FALSE(area_pixels(written.frame, 3).empty());
  EXPECT_TRUE(prompt_line_clear(written.frame));

  ASSERT_EQ(dir.files(), (std::set<std::string>{"PIC.GRE"}));
  const auto bytes = parta::testing::read_bytes(dir.drive() / "PIC.GRE");
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_EQ(bytes[0], 275 & 0xFF);
  EXPECT_EQ(bytes[1], 275 >> 8);
  EXPECT_EQ(bytes[2], 186);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_TRUE(area_matches_file(written.frame, bytes));

  // Another drawing in a fresh run, replaced by the picture read back.
  const RunResult read =
      run_painter(dir, draw_box_keys() + select(Box, Read) + "Enter \"PIC\" Enter");
  EXPECT_TRUE(same_area(read.frame, written.frame));
  EXPECT_TRUE(prompt_line_clear(read.frame));
  // Stopping at the read item gives the tool column that the frame after reading must still show.
  const RunResult column = run_painter(dir, draw_box_keys() + select(Box, Read));
  EXPECT_TRUE(same_outside_area(read.frame, column.frame));
}

// The dialog writes the name in colour 0 on a box of colour 1. The line drawn afterwards must
// still use colour 2, which one Enter on the colour item has set.
TEST(PictureFile, LinesAfterAWriteKeepTheColourOfTheColourItem) {
  TestDir dir;
  const RunResult r = run_painter(dir, select(Pen, Colour) + "Enter " + select(Colour, Write) +
                                           "Enter \"p\" Enter " + select(Write, Line) +
                                           "Enter Enter Ctrl+Right Enter Esc");
  const int shown = pixel(r.frame, 4, 18 * Colour + 3);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(area_pixels(r.frame, shown), rect_filled(120, 80, 150, 80));
}

// Whether a box of `colour` stands behind the text of the prompt line from x1
// to x2: its end columns show it (the texts start with a blank), no column
// outside does.
bool box_spans(const Frame& f, int colour, int x1, int x2) {
  const auto has = [&](int x) {
    for (int y = 191; y <= 199; ++y)
      if (pixel(f, x, y) == colour) return true;
    return false;
  };
  // The columns between x1 and x2 are not checked, as the letters cover parts of the box there.
  for (int x = 50; x <= 314; ++x)
    if ((x < x1 || x > x2) && has(x)) return false;
  return has(x1) && has(x2);
}

// No pixel of `colour` on the prompt line.
bool no_box(const Frame& f, int colour) {
  for (int y = 191; y <= 199; ++y)
    for (int x = 50; x <= 314; ++x)
      if (pixel(f, x, y) == colour) return false;
  return true;
}

// " ОШИБКА. Н а ж м и т е  ПРОБЕЛ ": 31 characters from x = 50.
bool shows_error_prompt(const Frame& f) { return box_spans(f, 2, 50, 50 + 31 * 8 - 1); }

// The first script runs out of keys while the error prompt is up, so the frame shows it. The
// longer scripts add Space, which brings back the dialog, and then a name that exists.
TEST(PictureFile, AFileThatCannotBeOpenedGivesTheErrorPromptAndTheDialogAgain) {
  TestDir dir;
  write_gre(dir.drive() / "PIC.GRE");
  const std::string missing = select(Pen, Read) + "Enter \"nope\" Enter ";
  const RunResult error = run_painter(dir, missing);
  EXPECT_TRUE(shows_error_prompt(error.frame));

  const RunResult again = run_painter(dir, missing + "Space");
  EXPECT_TRUE(box_spans(again.frame, 2, 50, 50 + 19 * 8 - 1));  // " ЧТЕНИЕ  имя файла:"
  EXPECT_TRUE(no_box(again.frame, 1));                          // no name yet

  const RunResult read = run_painter(dir, missing + "Space \"pic\" Enter");
  EXPECT_TRUE(area_matches_file(read.frame, parta::testing::read_bytes(dir.drive() / "PIC.GRE")));
  EXPECT_TRUE(prompt_line_clear(read.frame));
}

// The headers stand for 320 x 200 and 65536 x 65536 pixels; the second product is 2 to the power
// of 32, which no longer fits in 32 bits. Both files hold just 12907 bytes, and a file too short
// for its block ends the program with code 100, so seeing the prompt shows that the header is
// judged before the pixels are read.
TEST(PictureFile, AHeaderLargerThanTheAreaIsRefusedLikeAMissingFile) {
  TestDir dir;
  write_gre(dir.drive() / "BIG.GRE", 319, 199);
  write_gre(dir.drive() / "HUGE.GRE", 0xFFFF, 0xFFFF);
  for (const char* name : {"big", "huge"}) {
    SCOPED_TRACE(name);
    const RunResult r = run_painter(dir, select(Pen, Read) + "Enter \"" + name + "\" Enter");
    EXPECT_TRUE(shows_error_prompt(r.frame));
    EXPECT_TRUE(area_pixels(r.frame).empty());
  }
}

TEST(PictureFile, ASmallerBlockIsPutAtTheAreaCorner) {
  TestDir dir;
  write_gre(dir.drive() / "SMALL.GRE", 3, 1);  // 4 x 2 pixels, one byte a row
  const RunResult r = run_painter(dir, select(Pen, Read) + "Enter \"small\" Enter");
  const auto bytes = parta::testing::read_bytes(dir.drive() / "SMALL.GRE");
  // file_pixel does not fit here, as a row is one byte instead of 69. Byte 4 is 4 x 37 = 148, or
  // 10 01 01 00 in binary, so the top row must show colours 2, 1, 1, 0.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(area_pixel(r.frame, x, y),
                bytes[4 + static_cast<std::size_t>(y)] >> (6 - 2 * x) & 3);
  EXPECT_TRUE(prompt_line_clear(r.frame));
}

struct Fault {
  const char* name;
  dos::FileOp op;
  int fault;
};

PARTA_PRINTS_FIELDS(Fault)

class FailedTransfer : public ::testing::TestWithParam<Fault> {
 protected:
  // The hook outlives the test that set it; left in place, it would make file operations fail in
  // later tests.
  void TearDown() override { dos::SetFaultHook({}); }
};

// A read or write that fails after the open keeps the drawing: the error
// prompt, then the dialog again, and another try goes through.
TEST_P(FailedTransfer, KeepsTheDrawingAndAsksAgain) {
  const Fault& f = GetParam();
  TestDir dir;
  write_gre(dir.drive() / "PIC.GRE");
  const bool reading = f.op == dos::FileOp::Read;
  int faults = 1;  // the first try only
  dos::SetFaultHook([&](dos::FileOp op) { return op == f.op && faults-- > 0 ? f.fault : 0; });
  const std::string failing =
      kDrawing + select(Line, reading ? Read : Write) + "Enter \"pic\" Enter ";
  const RunResult drawn = run_painter(dir, kDrawing);
  const auto old_picture = parta::testing::read_bytes(dir.drive() / "PIC.GRE");
  const RunResult error = run_painter(dir, failing);
  EXPECT_EQ(error.exit_code, kExitScriptExhausted);
  EXPECT_TRUE(shows_error_prompt(error.frame));
  EXPECT_TRUE(same_area(error.frame, drawn.frame));
  // A failed write leaves the file it was to replace as it was.
  EXPECT_EQ(parta::testing::read_bytes(dir.drive() / "PIC.GRE"), old_picture);

  // Reading tries the same file again; writing another name.
  faults = 1;
  const std::string name = reading ? "pic" : "pic2";
  const RunResult again = run_painter(dir, failing + "Space \"" + name + "\" Enter");
  EXPECT_EQ(again.exit_code, kExitScriptExhausted);
  EXPECT_TRUE(prompt_line_clear(again.frame));
  const auto bytes =
      parta::testing::read_bytes(dir.drive() / (name == "pic" ? "PIC.GRE" : "PIC2.GRE"));
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_TRUE(area_matches_file(again.frame, bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedTransfer,
    ::testing::Values(Fault{"ShortWrite", dos::FileOp::Write, dos::kShortTransfer},
                      Fault{"WriteDenied", dos::FileOp::Write, 5},
                      Fault{"WriteCloseFails", dos::FileOp::Close, 6},
                      Fault{"ReadFails", dos::FileOp::Read, 6},
                      Fault{"ShortRead", dos::FileOp::Read, dos::kShortTransfer}),
    parta::testing::CaseName());

// A truncated picture file leaves the drawing as it was; the whole file of
// another name is read after the error prompt.
TEST(PictureFile, ATruncatedFileKeepsTheDrawing) {
  TestDir dir;
  write_gre(dir.drive() / "SHORT.GRE", 275, 186, kFileSize - 1);
  write_gre(dir.drive() / "PIC.GRE");
  const std::string failing = kDrawing + select(Line, Read) + "Enter \"short\" Enter ";
  const RunResult drawn = run_painter(dir, kDrawing);
  const RunResult error = run_painter(dir, failing);
  EXPECT_EQ(error.exit_code, kExitScriptExhausted);
  EXPECT_TRUE(shows_error_prompt(error.frame));
  EXPECT_TRUE(same_area(error.frame, drawn.frame));
  const RunResult read = run_painter(dir, failing + "Space \"pic\" Enter");
  EXPECT_TRUE(area_matches_file(read.frame, parta::testing::read_bytes(dir.drive() / "PIC.GRE")));
}

// A save on a disk that is full: drive C on a tmpfs smaller than a picture.
TEST(PictureFile, ASaveOnAFullDiskKeepsTheDrawing) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  TestDir dir;
  const fs::path small = dir.root() / "small";
  fs::create_directories(small);
  ASSERT_EQ(::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  const std::string keys = kDrawing + select(Line, Write) + "Enter \"pic\" Enter ";
  const RunResult drawn = run_painter(dir, kDrawing);
  const RunResult error = RunProgram(Settings::headless(small, keys), program());
  EXPECT_EQ(error.exit_code, kExitScriptExhausted);
  EXPECT_TRUE(shows_error_prompt(error.frame));
  EXPECT_TRUE(same_area(error.frame, drawn.frame));
  EXPECT_TRUE(fs::is_empty(small));  // no broken picture left
}

}  // namespace
}  // namespace parta::painter::testing

namespace parta::painter::testing {
namespace {

// Closing the window with a drawing never written asks first; a written
// drawing, or none, closes at once.
TEST(CloseWindow, AsksFirstOnlyForADrawingNotWritten) {
  struct Case {
    const char* name;
    std::string keys;
    std::deque<Key> answers;
    int exit_code;
    bool asked;
  };
  const Key enter{13, 0}, esc{27, 0};
  const Case cases[] = {
      {"NothingDrawn", "", {}, kExitWindowClosed, false},
      {"DrawnEnterCloses", draw_box_keys(), {enter}, kExitWindowClosed, true},
      {"DrawnEscGoesBack", draw_box_keys(), {esc}, kExitScriptExhausted, true},
      {"DrawnAndWritten",
       draw_box_keys() + select(Box, Write) + "Enter \"pic\" Enter",
       {},
       kExitWindowClosed,
       false},
  };
  for (const Case& c : cases) {
    TestDir dir;
    auto window = std::make_unique<parta::testing::ClosingWindow>(c.answers);
    // The reference is taken before the move, which leaves the pointer null. The session owns the
    // window from then on and is still alive when w is asked below.
    const parta::testing::ClosingWindow& w = *window;
    Session session(Settings::headless(dir.drive(), c.keys), std::move(window));
    EXPECT_EQ(session.run(program()).exit_code, c.exit_code) << c.name;
    EXPECT_EQ(w.shown().has_value(), c.asked) << c.name;
  }
}

}  // namespace
}  // namespace parta::painter::testing
