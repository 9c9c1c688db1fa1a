// Repairs at start: a broken chain of free slots is made anew from the status
// fields, an index that is missing, damaged or out of step is rebuilt, and a
// session killed at any file step comes back with every flushed card and
// files the checker passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "card_files.h"
#include "engine_harness.h"
#include "parta/cardfile/checker.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

// Spoils a prepared set of card files, or ends a session early, then opens them with OpenRepairing
// and compares the reported repairs, the cards found and the checker's verdict with what is
// expected. Every test starts from the state Prepare leaves. One table covers the free chain and
// the data file, a second covers the two indexes, and the last test kills a session before each of
// its file steps in turn.
constexpr std::uint16_t kSize = kCardSize;

// 40 cards with 5, 6 and 7 deleted: the free chain is 7 -> 6 -> 5.
void Prepare(const fs::path& dir) {
  RunInSession(dir, [] {
    Engine engine(kSize);
    engine.InitEngine();
    CardFiles files{engine};
    files.Make();
    // Cards added in order to a new file get slots 1..40, so card and slot numbers agree. The
    // cases below count on this when they name slots 5, 7 or 8.
    for (int i = 1; i <= 40; ++i) files.Add(i);
    for (int i = 5; i <= 7; ++i) files.Delete(i);
  });
}

// The file names are relative, so this has to run inside a session, whose directory holds the
// files.
void ExpectFilesPassTheChecker() {
  const CheckReport check =
      CheckFiles("CUSPR.DAT", kSize, {{kPhoneCodes, CodeOf}, {kPhoneNames, NameOf}});
  EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
}

// Both ends are included and the order is ascending; Range(1, 40, {5, 6, 7}) gives 37 numbers.
// Results are compared as whole vectors, so the order counts.
std::vector<int> Range(int from, int to, std::vector<int> except = {}) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i)
    if (std::find(except.begin(), except.end(), i) == except.end()) v.push_back(i);
  return v;
}

// A case does its damage in one of two ways: by work on the open files that is never flushed as a
// whole, or by editing the data file's bytes. A null function skips that way; with both null the
// files stay sound.
struct Crash {
  const char* name;
  std::function<void(CardFiles&)> before;  // on opened files; the run then ends unflushed
  std::function<void(std::vector<std::uint8_t>&)> spoil;  // CUSPR.DAT's bytes afterwards
  bool rebuilt;
  // The free count the header claimed and the number of slots really free. They may differ, as 99
  // and 3 do for a count that is too big.
  std::int32_t header_count, free_slots;
  std::vector<int> cards;  // what the code index finds after the repair
};

PARTA_PRINTS_FIELDS(Crash)

class RepairAtStart : public ::testing::TestWithParam<Crash> {};

TEST_P(RepairAtStart, MakesTheChainAnewAndTheFilesPassTheChecker) {
  const Crash& c = GetParam();
  TempDir dir(true);
  Prepare(dir.path());
  if (c.before) {
    RunInSession(dir.path(), [&] {
      Engine engine(kSize);
      engine.InitEngine();
      CardFiles files{engine};
      files.OpenRepairing();
      c.before(files);
    });
  }
  // The bytes are edited between sessions, when no engine has the file open, so the next start
  // reads them from disk.
  if (c.spoil) {
    std::vector<std::uint8_t> bytes = ReadHostFile(dir / "CUSPR.DAT");
    c.spoil(bytes);
    WriteHostFile(dir / "CUSPR.DAT", bytes);
  }
  // Taken before the repair, so that the slot count expected below does not depend on what the
  // repair did.
  const auto length_before = fs::file_size(dir / "CUSPR.DAT");

  RunResult r = RunInSession(dir.path(), [&] {
    Engine engine(kSize);
    engine.InitEngine();
    CardFiles files{engine};
    const CardFiles::Start s = files.OpenRepairing();
    EXPECT_EQ(s.chain.rebuilt, c.rebuilt);
    EXPECT_EQ(s.chain.header_count, c.header_count);
    EXPECT_EQ(s.chain.free_slots, c.free_slots);
    // With sound files there are 41 slots: 41 less the header less 3 free ones gives 37 used.
    EXPECT_EQ(engine.UsedSlots(files.data),
              static_cast<std::int32_t>(length_before / kSize) - 1 - c.free_slots);
    EXPECT_EQ(files.Cards(), c.cards);
    ExpectFilesPassTheChecker();
    files.Add(90);  // the repaired chain serves the next addition
    ExpectFilesPassTheChecker();
  });
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR")) << ReadHostText(dir / "KACCESS.ERR");
  // The extra card either reuses a free slot, which keeps the length, or is appended when the
  // chain is empty, which adds a slot. The file must never get shorter.
  EXPECT_GE(fs::file_size(dir / "CUSPR.DAT"), length_before);
}

// The offset counts from the start of the file: slot n begins at n * kSize, and the header in slot
// 0 has the chain's head at 0 and the free count at 4.
void SetInt32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  PutInt32(b.data() + at, v);
}

// In ChainLoops, slot 5 ends the chain 7 -> 6 -> 5; writing 7 into it leads back to the head,
// though the count of 3 is still right. In ChainLeavesTheFile the head names slot 500 of a file
// with 41 slots. Both need a new chain even though the header's count agrees with the status
// fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairAtStart,
    ::testing::Values(Crash{"SoundFiles", nullptr, nullptr, false, 3, 3, Range(1, 40, {5, 6, 7})},
                      // Slot 7 holds card 41 now, but the header still names it free.
                      Crash{"ReusedSlotBeforeTheHeader", [](CardFiles& f) { f.AddUnflushed(41); },
                            nullptr, true, 3, 2, Range(1, 41, {5, 6, 7})},
                      // Slot 8 is free now, but outside the chain the header knows.
                      Crash{"FreedSlotBeforeTheHeader",
                            [](CardFiles& f) { f.e.DeleteRec(f.data, 8); }, nullptr, true, 3, 4,
                            Range(1, 40, {5, 6, 7, 8})},
                      Crash{"FreeCountTooBig", nullptr, [](auto& b) { SetInt32(b, 4, 99); }, true,
                            99, 3, Range(1, 40, {5, 6, 7})},
                      Crash{"ChainLoops", nullptr, [](auto& b) { SetInt32(b, 5 * kSize, 7); }, true,
                            3, 3, Range(1, 40, {5, 6, 7})},
                      Crash{"ChainLeavesTheFile", nullptr, [](auto& b) { SetInt32(b, 0, 500); },
                            true, 3, 3, Range(1, 40, {5, 6, 7})},
                      // An appended card whose index entries never reached the disk.
                      Crash{"AppendedBeforeTheIndexes",
                            [](CardFiles& f) {
                              // Cards 41, 42 and 43 take the free slots 7, 6 and 5, which empties
                              // the chain, so only card 44 is appended, as slot 41.
                              f.AddUnflushed(41);
                              f.AddUnflushed(42);
                              f.AddUnflushed(43);
                              f.AddUnflushed(44);
                              // Flushing the data file alone makes its header right, with no free
                              // slots, while the indexes stay behind. The chain therefore needs no
                              // repair, but the new cards must still be found.
                              f.e.FlushFile(f.data);
                            },
                            nullptr, false, 0, 0, Range(1, 44, {5, 6, 7})}),
    parta::testing::CaseName());

struct IndexDamage {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> spoil;
  // Expected for each index on its own: damage to one must not be reported for the other.
  IndexRepair codes, names;
};

PARTA_PRINTS_FIELDS(IndexDamage)

class IndexAtStart : public ::testing::TestWithParam<IndexDamage> {};

TEST_P(IndexAtStart, IsRebuiltWhenMissingDamagedOrOutOfStep) {
  const IndexDamage& d = GetParam();
  TempDir dir(true);
  Prepare(dir.path());
  if (d.spoil) d.spoil(dir / d.file);
  RunInSession(dir.path(), [&] {
    Engine engine(kSize);
    engine.InitEngine();
    CardFiles files{engine};
    const CardFiles::Start s = files.OpenRepairing();
    // Only an index file was touched, so the data file's chain must be left as it was.
    EXPECT_FALSE(s.chain.rebuilt);
    EXPECT_EQ(s.codes, d.codes);
    EXPECT_EQ(s.names, d.names);
    EXPECT_EQ(files.Cards(), Range(1, 40, {5, 6, 7}));
    ExpectFilesPassTheChecker();
  });
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR")) << ReadHostText(dir / "KACCESS.ERR");
}

void Poke(const fs::path& file, std::size_t at, std::uint8_t value) {
  std::vector<std::uint8_t> bytes = ReadHostFile(file);
  // The checked access throws on an offset past the end, so a wrong offset fails the test instead
  // of writing elsewhere.
  bytes.at(at) = value;
  WriteHostFile(file, bytes);
}

// A file cut to length 0 still exists, so it counts as damaged and not as missing. A count of 57
// is one more than a page's 56 items. The last case changes a byte of a stored key, so that the
// index disagrees with its record.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexAtStart,
    ::testing::Values(
        IndexDamage{"Sound", "CUSPR.IXC", nullptr, IndexRepair::kSound, IndexRepair::kSound},
        IndexDamage{"CodesMissing", "CUSPR.IXC", [](const fs::path& f) { fs::remove(f); },
                    IndexRepair::kMissing, IndexRepair::kSound},
        IndexDamage{"NamesMissing", "CUSPR.IXN", [](const fs::path& f) { fs::remove(f); },
                    IndexRepair::kSound, IndexRepair::kMissing},
        IndexDamage{"ItemCountAbove56", "CUSPR.IXC",
                    [](const fs::path& f) { Poke(f, PageSize(4), 57); }, IndexRepair::kDamaged,
                    IndexRepair::kSound},
        IndexDamage{"BadRecordSize", "CUSPR.IXN", [](const fs::path& f) { Poke(f, 12, 1); },
                    IndexRepair::kSound, IndexRepair::kDamaged},
        IndexDamage{"Empty", "CUSPR.IXN", [](const fs::path& f) { fs::resize_file(f, 0); },
                    IndexRepair::kSound, IndexRepair::kDamaged},
        IndexDamage{"KeyNoLongerItsRecords", "CUSPR.IXC",
                    [](const fs::path& f) { Poke(f, PageSize(4) + 5 + 9 + 3, '9'); },
                    IndexRepair::kDamaged, IndexRepair::kSound}),
    parta::testing::CaseName());

// The session the crash test kills: three additions (one reusing a slot, one
// appending) and two deletions, each flushed.
const std::vector<int> kChanges{41, -12, 42, -41, 43};

// Each round starts from a fresh copy of the same files and is killed one file step later than the
// round before. The loop ends with the first round that gets through all changes without reaching
// its crash step.
TEST(CrashAtEveryStep, LosesNoFlushedCardAndIsRepairedAtStart) {
  TempDir base;
  Prepare(base.path());
  int steps = 0;
  for (int crash_at = 1;; ++crash_at) {
    SCOPED_TRACE("crash at file step " + std::to_string(crash_at));
    TempDir dir(true);
    for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"}) fs::copy(base / f, dir / f);
    std::vector<int> flushed = Range(1, 40, {5, 6, 7});
    // The state if the change under way gets done, while flushed is the state before it. Killed
    // while adding 41, the session may come back with or without that card, but with no other
    // difference.
    std::vector<int> after_change = flushed;
    bool finished = false;
    RunInSession(dir.path(), [&] {
      Engine engine(kSize);
      engine.InitEngine();
      CardFiles files{engine};
      files.OpenRepairing();
      int n = 0;
      // Set only after the files are open, so the count covers the steps of the changes and not
      // those of the start.
      dos::SetFaultHook([&](dos::FileOp) {
        if (++n == crash_at) dos::ExitProgram(99);  // killed before this step
        return 0;
      });
      for (int c : kChanges) {
        after_change = flushed;
        if (c > 0) {
          after_change.push_back(c);
          std::sort(after_change.begin(), after_change.end());
          files.Add(c);
        } else {
          std::erase(after_change, -c);
          files.Delete(-c);
        }
        // Reached only when the change has returned, so a crash inside it leaves the two lists one
        // change apart.
        flushed = after_change;
      }
      // Stays false when the hook ends the session early, which tells a killed run from a complete
      // one.
      finished = true;
    });
    if (finished) break;
    steps = crash_at;
    RunInSession(dir.path(), [&] {
      Engine engine(kSize);
      engine.InitEngine();
      CardFiles files{engine};
      files.OpenRepairing();
      const std::vector<int> cards = files.Cards();
      // The change the crash broke into is either undone or done.
      EXPECT_TRUE(cards == flushed || cards == after_change) << ::testing::PrintToString(cards);
      ExpectFilesPassTheChecker();
    });
    EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR")) << ReadHostText(dir / "KACCESS.ERR");
  }
  // If the hook were never called, the first round would finish and nothing would have been
  // tested; this bound catches that.
  EXPECT_GT(steps, 30);
}

}  // namespace
}  // namespace parta::cardfile::test
