#include "dos/dos_buffers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "parta/dos.h"
#include "parta/testing/host_files.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using dos::Access;
using dos::File;
using dos::FileOp;
using dos_buffers::kBlockSize;
using testing::read_file;
using testing::RunBody;
using testing::TempDir;
using testing::write_file;

// n bytes that differ from their neighbours, so a misplaced copy shows.
std::string pattern(std::size_t n, char first = 'a') {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(first + i % 23);
  return s;
}

std::string read_at(File& f, std::int64_t position, std::size_t n) {
  EXPECT_EQ(f.Seek(position), 0);
  std::string s(n, '\0');
  std::size_t got = 0;
  EXPECT_EQ(f.Read(s.data(), n, got), 0);
  s.resize(got);
  return s;
}

std::int64_t size_of(const File& f) {
  std::int64_t size = -1;
  EXPECT_EQ(f.Size(size), 0);
  return size;
}

class DosBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_ = Settings::headless(dir_.path(), ""); }
  void TearDown() override { dos::SetFaultHook({}); }

  RunResult run(std::function<void()> body) { return RunBody(settings_, std::move(body)); }
  fs::path host(const char* name) const { return dir_.path() / name; }

  TempDir dir_;
  Settings settings_;
};

TEST_F(DosBuffersTest, HandlesOnOneFileSeeEachOthersWrites) {
  const std::string start = pattern(2 * kBlockSize);
  write_file(host("CARDS.DAT"), start);
  fs::create_hard_link(host("CARDS.DAT"), host("ALIAS.DAT"));
  run([&] {
    File writer;
    File reader;
    File alias;
    ASSERT_EQ(writer.Open("cards.dat", Access::ReadWrite), 0);
    ASSERT_EQ(reader.Open("cards.dat", Access::Read), 0);
    ASSERT_EQ(alias.Open("alias.dat", Access::Read), 0);
    // Both readers hold the blocks before the write changes them.
    EXPECT_EQ(read_at(reader, 0, 2 * kBlockSize), start);
    EXPECT_EQ(read_at(alias, 0, 2 * kBlockSize), start);

    const std::int64_t edge = kBlockSize - 3;  // the write spans two blocks
    ASSERT_EQ(writer.Seek(edge), 0);
    ASSERT_EQ(writer.Write("ABCDEF", 6), 0);
    EXPECT_EQ(read_at(reader, edge - 1, 8),
              start.substr(edge - 1, 1) + "ABCDEF" + start.substr(edge + 6, 1));
    EXPECT_EQ(read_at(alias, edge, 6), "ABCDEF");
    EXPECT_EQ(read_at(writer, edge, 6), "ABCDEF");  // the writer's own handle too
  });
  std::string expected = start;
  expected.replace(kBlockSize - 3, 6, "ABCDEF");
  EXPECT_EQ(read_file(host("CARDS.DAT")), expected);
}

TEST_F(DosBuffersTest, TheShortLastBlockGrowsWithTheFile) {
  const std::string start = pattern(kBlockSize + 100);
  write_file(host("GROW.DAT"), start);
  run([&] {
    File f;
    File other;
    ASSERT_EQ(f.Open("grow.dat", Access::ReadWrite), 0);
    ASSERT_EQ(other.Open("grow.dat", Access::Read), 0);
    EXPECT_EQ(read_at(f, kBlockSize - 10, 20), start.substr(kBlockSize - 10, 20));
    EXPECT_EQ(read_at(f, kBlockSize + 90, 50), start.substr(kBlockSize + 90));  // short at the end
    EXPECT_EQ(read_at(f, kBlockSize + 100, 10), "");
    EXPECT_EQ(read_at(other, kBlockSize + 99, 10), start.substr(kBlockSize + 99));

    // Appending at the end, then writing past it: the gap reads as zeros, in
    // the short block and in the block after it.
    ASSERT_EQ(f.Seek(kBlockSize + 100), 0);
    ASSERT_EQ(f.Write("tail", 4), 0);
    EXPECT_EQ(read_at(other, kBlockSize + 98, 10), start.substr(kBlockSize + 98) + "tail");
    const std::int64_t far = 3 * kBlockSize + 5;
    ASSERT_EQ(f.Seek(far), 0);
    ASSERT_EQ(f.Write("end", 3), 0);
    EXPECT_EQ(size_of(other), far + 3);
    const std::string gap(static_cast<std::size_t>(far - (kBlockSize + 104)), '\0');
    EXPECT_EQ(read_at(other, kBlockSize + 100, 8 * kBlockSize), "tail" + gap + "end");
  });
  EXPECT_EQ(read_file(host("GROW.DAT")).size(), 3 * kBlockSize + 8);
}

TEST_F(DosBuffersTest, AFileCreatedOverAnotherHasBlocksOfItsOwn) {
  const std::string old = pattern(3 * kBlockSize);
  write_file(host("OLD.DAT"), old);
  run([&] {
    File reader;
    ASSERT_EQ(reader.Open("old.dat", Access::Read), 0);
    EXPECT_EQ(read_at(reader, 0, 3 * kBlockSize).size(), 3 * kBlockSize);
    File fresh;
    ASSERT_EQ(fresh.Create("old.dat"), 0);
    EXPECT_EQ(size_of(fresh), 0);
    ASSERT_EQ(fresh.Seek(5), 0);
    ASSERT_EQ(fresh.Write("new", 3), 0);
    EXPECT_EQ(read_at(fresh, 0, kBlockSize), std::string(5, '\0') + "new");
    // The open reader keeps the old file, cached blocks and all.
    EXPECT_EQ(size_of(reader), 3 * kBlockSize);
    EXPECT_EQ(read_at(reader, kBlockSize, 10), old.substr(kBlockSize, 10));
    ASSERT_EQ(fresh.Close(), 0);
    File again;
    ASSERT_EQ(again.Open("old.dat", Access::Read), 0);
    EXPECT_EQ(read_at(again, 0, kBlockSize), std::string(5, '\0') + "new");
  });
}

TEST_F(DosBuffersTest, AShortWriteChangesOnlyTheBytesItWrote) {
  const std::string start = pattern(100);
  write_file(host("HALF.DAT"), start);
  run([&] {
    File f;
    ASSERT_EQ(f.Open("half.dat", Access::ReadWrite), 0);
    EXPECT_EQ(read_at(f, 0, 100), start);
    dos::SetFaultHook([](FileOp op) { return op == FileOp::Write ? dos::kShortTransfer : 0; });
    ASSERT_EQ(f.Seek(98), 0);
    EXPECT_EQ(f.Write("WXYZ", 4), 101);  // "WX" reaches the file, which grows by nothing
    dos::SetFaultHook({});
    EXPECT_EQ(size_of(f), 100);
    EXPECT_EQ(f.Write("!", 1), 0);  // the position moved past what was written
    EXPECT_EQ(read_at(f, 96, 10), start.substr(96, 2) + "WX!");
  });
  EXPECT_EQ(read_file(host("HALF.DAT")), start.substr(0, 98) + "WX!");
}

// The buffers on their own, with room for only a few blocks, against a plain
// copy of the file: random reads and writes of every size, across block edges
// and past the end, with blocks evicted all the time. Now and then the file is
// cut short between two handles' lives, so dropped blocks are reused.
TEST(DiskBuffers, AFewBlocksAgreeWithTheFileUnderRandomReadsAndWrites) {
  TempDir dir;
  const fs::path path = dir.path() / "random.dat";
  std::string model = pattern(5 * kBlockSize / 2);
  write_file(path, model);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  dos_buffers::DiskBuffers buffers(3);
  dos_buffers::BufferedFile* file = buffers.attach(fd, false);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->length, static_cast<std::int64_t>(model.size()));

  std::mt19937 random(7);
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::string buffer;
  for (int step = 0; step < 3000; ++step) {
    if (step % 100 == 99) {
      buffers.detach(file);
      model.resize(below(model.size()));
      ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(model.size())), 0);
      file = buffers.attach(fd, false);
    }
    const std::size_t position = below(6 * kBlockSize);
    const std::size_t n = below(4) == 0 ? below(3 * kBlockSize) : below(400);
    if (below(3) == 0) {
      buffer = pattern(n, static_cast<char>('A' + below(20)));
      std::size_t done = 0;
      ASSERT_TRUE(
          buffers.write(*file, fd, static_cast<std::int64_t>(position), buffer.data(), n, done));
      ASSERT_EQ(done, n);
      if (n == 0) continue;
      if (model.size() < position + n) model.resize(position + n, '\0');
      model.replace(position, n, buffer);
    } else {
      buffer.assign(n, '?');
      std::size_t got = 0;
      ASSERT_TRUE(
          buffers.read(*file, fd, static_cast<std::int64_t>(position), buffer.data(), n, got));
      buffer.resize(got);
      ASSERT_EQ(buffer, position < model.size() ? model.substr(position, n) : "")
          << "step " << step << ": " << n << " bytes at " << position;
    }
    ASSERT_LE(buffers.cached_blocks(), 3u);
  }
  EXPECT_EQ(file->length, static_cast<std::int64_t>(model.size()));
  buffers.detach(file);
  EXPECT_EQ(buffers.cached_blocks(), 0u);  // the last handle let go
  ::close(fd);
  EXPECT_EQ(read_file(path), model);
}

}  // namespace
}  // namespace parta
