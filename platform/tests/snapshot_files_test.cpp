/*
 * Checks the files a snapshot leaves on disk. Each test hands a Frame to write_snapshot with a
 * fresh temporary directory and a base name, then reads the results back and compares them byte by
 * byte. A text frame gives .txt and .attr, a graphics frame .pgm in their place, and the .png
 * shows the rendered display. The last two tests cover links already lying at the target names and
 * calls that must report failure.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "machine/snapshot.h"
#include "parta/cp866.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::read_file;
using testing::TempDir;

// A newline at the end of the text adds no empty last entry, so a file of 25 rows gives 25 entries
// with or without it.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(SnapshotFiles, TextModeWritesFullWidthUtf8RowsAndHexAttributes) {
  TempDir dir;
  Frame f;
  f.text_cols = 40;
  const std::string word = "Да"_cp.bytes();
  // The casts matter where char is signed: "Д" is 0x84 in CP866 and would be negative.
  f.cell(0, 0) = Cell{static_cast<std::uint8_t>(word[0]), 0x1F};
  f.cell(1, 0) = Cell{static_cast<std::uint8_t>(word[1]), 0x8F};
  f.cell(2, 0) = Cell{0, 0x00};      // code 0 shows as a blank
  f.cell(39, 24) = Cell{176, 0x01};  // "░" in the last cell
  ASSERT_TRUE(write_snapshot(f, dir.path(), "s"));

  const auto txt = lines(read_file(dir.path() / "s.txt"));
  ASSERT_EQ(txt.size(), 25u);
  EXPECT_EQ(txt[0], "Да" + std::string(38, ' '));  // trailing blanks kept
  EXPECT_EQ(txt[24], std::string(39, ' ') + "░");

  const auto attr = lines(read_file(dir.path() / "s.attr"));
  ASSERT_EQ(attr.size(), 25u);
  // Two hex digits for each of 40 cells.
  EXPECT_EQ(attr[0].size(), 80u);
  // The fourth cell was not set, so 07 is the attribute a new Frame starts with.
  EXPECT_EQ(attr[0].substr(0, 8), "1f8f0007");
  // Column 38 starts at 2 * 38 = 76: an untouched 07, then the 01 set above.
  EXPECT_EQ(attr[24].substr(76), "0701");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.pgm"));
}

TEST(SnapshotFiles, GraphicsModeWritesColourIndexesAsPgm) {
  TempDir dir;
  Frame f;
  f.graphics = true;
  f.graph_mode = 1;
  f.width = 320;
  f.height = 200;
  f.pixels.assign(320 * 200, 0);
  f.pixels[0] = 3;
  // Marking the first and last pixel shows up a shifted or cut-off picture.
  f.pixels[320 * 200 - 1] = 2;
  ASSERT_TRUE(write_snapshot(f, dir.path(), "g"));

  const std::string pgm = read_file(dir.path() / "g.pgm");
  const std::string header = "P5\n320 200\n15\n";
  // One byte per pixel: 14 + 64000 = 64014 bytes.
  ASSERT_EQ(pgm.size(), header.size() + 320 * 200);
  EXPECT_EQ(pgm.substr(0, header.size()), header);
  EXPECT_EQ(pgm[header.size()], 3);
  EXPECT_EQ(pgm.back(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "g.txt"));
}

TEST(SnapshotFiles, PngIsTheRenderedDisplay) {
  TempDir dir;
  ASSERT_TRUE(write_snapshot(Frame{}, dir.path(), "p"));
  const std::string png = read_file(dir.path() / "p.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: width and height, big-endian, at bytes 16 and 20.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));
}

TEST(SnapshotFiles, ALinkInTheWayIsReplacedNotWrittenThrough) {
  TempDir dir;
  const auto victim = dir.path() / "victim.txt";
  testing::write_file(victim, "keep me");
  std::filesystem::create_directories(dir.path() / "snaps");
  std::filesystem::create_symlink(victim, dir.path() / "snaps" / "s.png");
  std::filesystem::create_symlink(victim, dir.path() / "snaps" / "s.txt");
  Frame f;
  ASSERT_TRUE(write_snapshot(f, dir.path() / "snaps", "s"));
  EXPECT_EQ(testing::read_file(victim), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "snaps" / "s.png"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "snaps" / "s.txt"));
  // s.png, s.txt and s.attr: no helper file may stay behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "snaps"),
                          std::filesystem::directory_iterator()),
            3);
}

TEST(SnapshotFiles, UnwritableDirectoryIsReported) {
  TempDir dir;
  EXPECT_FALSE(write_snapshot(Frame{}, dir.path() / "missing", "x"));
  // The directory exists here; the empty Picture is what must be refused.
  EXPECT_FALSE(write_png(dir.path() / "y.png", Picture{}));
}

}  // namespace
}  // namespace parta
