// Files laid out byte by byte from the documented offsets, not by the engine's
// own encoder, open and read as they should.
#include <gtest/gtest.h>

#include "engine_harness.h"

namespace parta::cardfile::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Int32At(Bytes& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Key length 4: pages of 733 bytes, items of 13 bytes from offset 5.
void ItemAt(Bytes& b, std::size_t page, int i, std::int32_t rec, std::int32_t right,
            const std::string& key) {
  const std::size_t at = page * 733 + 5 + static_cast<std::size_t>(i - 1) * 13;
  Int32At(b, at, rec);
  Int32At(b, at + 4, right);
  b[at + 8] = static_cast<std::uint8_t>(key.size());
  for (std::size_t k = 0; k < key.size(); ++k) b[at + 9 + k] = static_cast<std::uint8_t>(key[k]);
}

TEST(HandMadeFiles, IndexOfTwoLevelsOpensAndWalks) {
  TempDir dir;
  Bytes b(4 * 733, 0xAA);  // leftover bytes everywhere that mean nothing
  std::fill(b.begin(), b.begin() + 733, 0);
  Int32At(b, 0, -1);  // FreeHead
  Int32At(b, 4, 0);   // FreeCount
  Int32At(b, 8, 3);   // RootPage
  b[12] = 733 & 0xFF;
  b[13] = 733 >> 8;
  b[1 * 733] = 2;  // leaf: A, B
  Int32At(b, 1 * 733 + 1, 0);
  ItemAt(b, 1, 1, 11, 0, "A");
  ItemAt(b, 1, 2, 12, 0, "B");
  b[2 * 733] = 1;  // leaf: ZZZZ
  Int32At(b, 2 * 733 + 1, 0);
  ItemAt(b, 2, 1, 14, 0, "ZZZZ");
  b[3 * 733] = 1;  // root: M, children 1 and 2
  Int32At(b, 3 * 733 + 1, 1);
  ItemAt(b, 3, 1, 13, 2, "M");
  WriteHostFile(dir / "CUSPR.IXC", b);

  RunResult r = RunInSession(dir.path(), [] {
    Engine e(337);
    e.InitEngine();
    KeyIndex ix;
    e.OpenIndex(ix, {"cuspr.ixc", 4, Duplicates::kRefused});
    ASSERT_TRUE(e.ResultOK());
    std::vector<std::pair<std::string, std::int32_t>> got;
    std::int32_t rec = 0;
    Cp866Text key;
    for (e.NextKey(ix, rec, key); e.ResultOK(); e.NextKey(ix, rec, key))
      got.emplace_back(key.bytes(), rec);
    const std::vector<std::pair<std::string, std::int32_t>> want{
        {"A", 11}, {"B", 12}, {"M", 13}, {"ZZZZ", 14}};
    EXPECT_EQ(got, want);
    key.bytes() = "B";
    e.FindKey(ix, rec, key);
    EXPECT_EQ(rec, 12);
    e.CloseIndex(ix);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
}

TEST(HandMadeFiles, DataFileWithAFreeSlotReusesIt) {
  TempDir dir;
  Bytes b(3 * 20, 0);
  Int32At(b, 0, 2);  // FreeHead: slot 2
  Int32At(b, 4, 1);
  b[12] = 20;
  Int32At(b, 40, -1);  // slot 2: end of the chain
  b[24] = 'x';         // slot 1: a live record
  WriteHostFile(dir / "CUSPR.DAT", b);
  RunInSession(dir.path(), [] {
    Engine e(337);
    e.InitEngine();
    RecordFile f;
    e.OpenFile(f, "CUSPR.DAT", 20);
    ASSERT_TRUE(e.ResultOK());
    EXPECT_EQ(e.UsedSlots(f), 1);
    std::int32_t rec = 0;
    e.AddRec(f, rec, Record(20, "y"));
    EXPECT_EQ(rec, 2);
    e.CloseFile(f);
  });
  const Bytes after = ReadHostFile(dir / "CUSPR.DAT");
  ASSERT_EQ(after.size(), 60u);
  EXPECT_EQ(GetInt32(after.data()), -1);
  EXPECT_EQ(after[44], 'y');
}

}  // namespace
}  // namespace parta::cardfile::test
