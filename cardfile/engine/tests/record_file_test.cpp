// Record files: header, slots, the free-slot chain and when the header reaches the disk.
#include <gtest/gtest.h>

#include "engine_harness.h"

namespace parta::cardfile::test {
namespace {

// Checks a file of fixed-size slots in which slot 0 is the header and freed slots form a chain
// through their first four bytes. Each test drives an engine inside a session on its own temporary
// directory and looks at the open file's fields, the slots or the bytes on disk. The chain's head
// and count change in memory first, and only a flush or a close writes them to the header.
constexpr std::uint16_t kPhoneSize = 337;

TEST(RecordFile, NewFileHasOnlyTheHeaderSlot) {
  TempDir dir;
  RunResult r = RunInSession(dir.path(), [] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.MakeFile(f, "CUSPR.DAT", kPhoneSize);
    EXPECT_TRUE(engine.ResultOK());
    // The header counts as a slot, so used slots are the total less one less the free ones: here 1
    // - 1 - 0 = 0.
    EXPECT_EQ(engine.TotalSlots(f), 1);
    EXPECT_EQ(f.free_head, -1);
    EXPECT_EQ(f.free_count, 0);
    EXPECT_EQ(engine.UsedSlots(f), 0);
    engine.CloseFile(f);
  });
  EXPECT_EQ(r.exit_code, 0);
  std::vector<std::uint8_t> want(kPhoneSize, 0);
  // An empty chain is stored as -1, since 0 is the header's own slot number; the free count stays
  // zero.
  PutInt32(want.data(), -1);
  PutUint16(want.data() + 12, kPhoneSize);
  EXPECT_EQ(ReadHostFile(dir / "CUSPR.DAT"), want);
}

TEST(RecordFile, FreedSlotsAreReusedLastFreedFirst) {
  TempDir dir;
  RunInSession(dir.path(), [&] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.MakeFile(f, "CUSPR.DAT", kPhoneSize);
    std::int32_t rec = 0;
    for (int i = 1; i <= 3; ++i) {
      engine.AddRec(f, rec, Record(kPhoneSize, "r" + std::to_string(i)));
      EXPECT_EQ(rec, i);
    }
    engine.DeleteRec(f, 1);
    engine.DeleteRec(f, 3);
    // Freeing puts a slot at the front of the chain: after 1 the head is 1, after 3 it is 3 with a
    // link to 1.
    EXPECT_EQ(f.free_head, 3);
    EXPECT_EQ(f.free_count, 2);
    EXPECT_EQ(engine.UsedSlots(f), 1);
    std::vector<std::uint8_t> slot(kPhoneSize);
    engine.GetRec(f, 3, slot);
    EXPECT_EQ(GetInt32(slot.data()), 1);  // 3 -> 1
    engine.GetRec(f, 1, slot);
    EXPECT_EQ(GetInt32(slot.data()), -1);  // 1 -> end
    // Additions take 3 and then 1 off the chain; with the chain empty, the third is appended as
    // slot 4.
    for (int want : {3, 1, 4}) {
      engine.AddRec(f, rec, Record(kPhoneSize, "new"));
      EXPECT_EQ(rec, want);
    }
    EXPECT_EQ(f.free_head, -1);
    EXPECT_EQ(engine.UsedSlots(f), 4);
    engine.CloseFile(f);
  });
}

TEST(RecordFile, HeaderReachesTheDiskOnlyAtFlushAndClose) {
  TempDir dir;
  const fs::path file = dir / "CUSPR.DAT";
  RunInSession(dir.path(), [&] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.MakeFile(f, "cuspr.dat", kPhoneSize);
    std::int32_t rec = 0;
    engine.AddRec(f, rec, Record(kPhoneSize, "a"));
    engine.AddRec(f, rec, Record(kPhoneSize, "b"));
    engine.DeleteRec(f, 1);
    // In memory the head is already 1; the disk still has the -1 written when the file was made.
    EXPECT_EQ(HeaderOnDisk(file).free_head, -1);
    EXPECT_EQ(HeaderOnDisk(file).free_count, 0);
    engine.FlushFile(f);
    EXPECT_EQ(HeaderOnDisk(file).free_head, 1);
    EXPECT_EQ(HeaderOnDisk(file).free_count, 1);
    // The header and two record slots: a deletion frees a slot but does not shorten the file.
    EXPECT_EQ(fs::file_size(file), 3u * kPhoneSize);
    engine.AddRec(f, rec, Record(kPhoneSize, "c"));
    // The addition took slot 1 off the chain in memory only, so the disk names it free until the
    // close.
    EXPECT_EQ(HeaderOnDisk(file).free_head, 1);
    engine.CloseFile(f);
    EXPECT_EQ(HeaderOnDisk(file).free_head, -1);
  });
}

TEST(RecordFile, ReopenedFileKeepsRecordsAndChain) {
  TempDir dir;
  RunInSession(dir.path(), [&] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.MakeFile(f, "CUSPR.DAT", kPhoneSize);
    std::int32_t rec = 0;
    for (const char* text : {"one", "two", "three"})
      engine.AddRec(f, rec, Record(kPhoneSize, text));
    engine.DeleteRec(f, 2);
    engine.CloseFile(f);

    RecordFile g;
    engine.OpenFile(g, "CUSPR.DAT", kPhoneSize);
    ASSERT_TRUE(engine.ResultOK());
    EXPECT_EQ(engine.TotalSlots(g), 4);
    // Four slots less the header and the freed slot 2 leave two in use.
    EXPECT_EQ(engine.UsedSlots(g), 2);
    EXPECT_EQ(g.free_head, 2);
    std::vector<std::uint8_t> slot(kPhoneSize);
    engine.GetRec(g, 3, slot);
    EXPECT_EQ(slot, Record(kPhoneSize, "three"));
    engine.CloseFile(g);
  });
}

TEST(RecordFile, MissingFileOnlyClearsResultOK) {
  TempDir dir;
  RunResult r = RunInSession(dir.path(), [] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.OpenFile(f, "CUSPR.DAT", kPhoneSize);
    EXPECT_FALSE(engine.ResultOK());
    // 2 is the DOS code for a file not found.
    EXPECT_EQ(engine.EngineError(), 2);
    KeyIndex ix;
    engine.OpenIndex(ix, kPhoneCodes);
    EXPECT_FALSE(engine.ResultOK());
    EXPECT_EQ(engine.EngineError(), 2);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
}

}  // namespace
}  // namespace parta::cardfile::test
