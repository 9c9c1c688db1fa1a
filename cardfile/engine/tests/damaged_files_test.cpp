// Damaged files end in a report of ours, never in a crash or an endless loop;
// the checker and cardcheck name the damage; indexes can be built anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine_harness.h"
#include "parta/cardfile/checker.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

// Builds a small sound data file and index, spoils chosen bytes or whole lengths on the host side,
// and watches how the engine, the checker and the cardcheck program answer. The expected results
// lean on the exact layout the builder leaves: record i in slot i, slots 70 and 5 on the free
// chain, and the index root in page 3. Changing the number of records, the deletions or their
// order therefore moves the offsets and counts used by the later cases.
constexpr std::uint16_t kSize = 236;
constexpr int kKeyLength = 4;
// Index slots are this long, so page n starts at byte n * kPage, with the header in slot 0.
const std::size_t kPage = PageSize(kKeyLength);

// Gives K101 for 1 and K180 for 80. Up to 899 the code stays four characters, which fills
// kKeyLength exactly and makes key order the same as number order.
std::string Code(int i) { return "K" + std::to_string(100 + i); }
// The key follows the four-byte status field at the start of the record.
std::string KeyOf(std::span<const std::uint8_t> r) {
  return {reinterpret_cast<const char*>(r.data()) + 4, 4};
}

// 80 records (two of them deleted) and their code index: two levels.
void MakeSoundFiles(const fs::path& dir) {
  RunInSession(dir, [] {
    Engine e(kSize);
    e.InitEngine();
    RecordFile data;
    KeyIndex ix;
    e.MakeFile(data, "CUSGE.DAT", kSize);
    e.MakeIndex(ix, {"CUSGE.IXC", kKeyLength, Duplicates::kRefused});
    // A new file has no free slots, so AddRec appends and card i lands in slot i.
    for (int i = 1; i <= 80; ++i) {
      std::int32_t rec = 0;
      e.AddRec(data, rec, Record(kSize, Code(i)));
      Cp866Text key = Cp866Text::FromBytes(Code(i));
      e.AddKey(ix, rec, key);
    }
    // Freed slots go to the head of the chain, so deleting 5 and then 70 leaves 70 -> 5 -> end,
    // with a free count of 2.
    for (int i : {5, 70}) {
      std::int32_t rec = 0;
      Cp866Text key = Cp866Text::FromBytes(Code(i));
      // DeleteKey has to come first: it fills rec with the record the entry named, and DeleteRec
      // stops on the initial 0.
      e.DeleteKey(ix, rec, key);
      e.DeleteRec(data, rec);
    }
    // The chain's head and count reach the header only on a close or flush; until then the file on
    // disk still says that nothing is free.
    e.CloseFile(data);
    e.CloseIndex(ix);
  });
}

// Opens both files, walks the index both ways, changes it and closes.
void UseFiles() {
  Engine e(kSize);
  e.InitEngine();
  RecordFile data;
  KeyIndex ix;
  e.OpenFile(data, "CUSGE.DAT", kSize);
  e.OpenIndex(ix, {"CUSGE.IXC", kKeyLength, Duplicates::kRefused});
  std::int32_t rec = 0;
  Cp866Text key;
  for (e.NextKey(ix, rec, key); e.ResultOK(); e.NextKey(ix, rec, key)) {
  }
  for (e.PrevKey(ix, rec, key); e.ResultOK(); e.PrevKey(ix, rec, key)) {
  }
  // The new keys K301 to K379 sort after all the old ones, so entries leave across the whole index
  // while additions gather at its right end. K170 is already gone, so a delete that finds nothing
  // is covered too; the results are not checked here.
  for (int i = 1; i <= 80; i += 3) {
    key.bytes() = Code(i);
    e.DeleteKey(ix, rec, key);
    key.bytes() = Code(i + 200);
    e.AddKey(ix, i, key);
  }
  e.CloseIndex(ix);
  e.CloseFile(data);
}

using Bytes = std::vector<std::uint8_t>;

struct Damage {
  const char* name;
  const char* file;
  // Changes the whole file image in memory, its length included, before it is written back.
  std::function<void(Bytes&)> spoil;
  std::string error;  // the report's error line, after "Error "
};

PARTA_PRINTS_FIELDS(Damage)

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, EndsInOurReportAndIsFoundByTheChecker) {
  const Damage& d = GetParam();
  TempDir dir;
  MakeSoundFiles(dir.path());
  Bytes bytes = ReadHostFile(dir / d.file);
  d.spoil(bytes);
  WriteHostFile(dir / d.file, bytes);

  // The session must end with the fatal report's exit code, so a crash or a normal finish fails
  // the case.
  RunResult r = RunInSession(dir.path(), UseFiles);
  EXPECT_EQ(r.exit_code, kExitFatalReport);
  const std::string report = ReadHostText(dir / "KACCESS.ERR");
  EXPECT_NE(report.find("\r\nError " + d.error + "\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("File: " + std::string(d.file) + "\r\n"), std::string::npos) << report;

  RunInSession(dir.path(), [] {
    const CheckReport check =
        CheckFiles("CUSGE.DAT", kSize, {{{"CUSGE.IXC", kKeyLength, Duplicates::kRefused}, KeyOf}});
    EXPECT_FALSE(check.problems.empty());
  });
}

// Uses the engine's own encoding, without a bounds check: all four bytes must lie inside the
// image.
void SetInt32(Bytes& b, std::size_t at, std::int32_t v) { PutInt32(b.data() + at, v); }

// With 81 slots, a free count of 99 is refused before any link is read. The looping chain runs 70,
// 5 and is back at 70 when its count of 2 is used up, so it ends on a slot instead of the end
// mark; the link to 500 fails the same way. In the index, byte 0 of a page is the item count, the
// leftmost child follows at 1, and the first item's key length is at 5 + 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"FreeCountTooBig", "CUSGE.DAT", [](Bytes& b) { SetInt32(b, 4, 99); },
               "1008: Damaged file: broken chain of free records"},
        Damage{"FreeChainLoops", "CUSGE.DAT",
               [](Bytes& b) { SetInt32(b, 5 * kSize, 70), SetInt32(b, 70 * kSize, 5); },
               "1008: Damaged file: broken chain of free records"},
        Damage{"FreeChainLeavesTheFile", "CUSGE.DAT", [](Bytes& b) { SetInt32(b, 5 * kSize, 500); },
               "1008: Damaged file: broken chain of free records"},
        Damage{"PartialSlot", "CUSGE.DAT", [](Bytes& b) { b.resize(b.size() + 5); },
               "1007: Damaged file: length is not a whole number of records"},
        Damage{"StoredSizeZero", "CUSGE.DAT", [](Bytes& b) { b[12] = b[13] = 0; },
               "1006: Damaged file: bad header"},
        Damage{"EmptyDataFile", "CUSGE.DAT", [](Bytes& b) { b.clear(); },
               "1006: Damaged file: bad header"},
        Damage{"RootBeyondTheFile", "CUSGE.IXC", [](Bytes& b) { SetInt32(b, 8, 1000); },
               "1006: Damaged file: bad header"},
        Damage{"TruncatedIndexHeader", "CUSGE.IXC", [](Bytes& b) { b.resize(10); },
               "1006: Damaged file: bad header"},
        Damage{"ItemCountAbove56", "CUSGE.IXC", [](Bytes& b) { b[kPage] = 57; },
               "1009: Damaged index: bad page"},
        Damage{"KeyLongerThanTheIndexKey", "CUSGE.IXC", [](Bytes& b) { b[kPage + 5 + 8] = 5; },
               "1009: Damaged index: bad page"},
        Damage{"ChildBeyondTheFile", "CUSGE.IXC", [](Bytes& b) { SetInt32(b, 3 * kPage + 1, 77); },
               "1009: Damaged index: bad page"},
        Damage{"ChildIsTheRoot", "CUSGE.IXC", [](Bytes& b) { SetInt32(b, 3 * kPage + 1, 3); },
               "1010: Damaged index: tree deeper than 8 levels"}),
    parta::testing::CaseName());

TEST(Rebuild, MakesAnIndexOfTheLiveRecords) {
  TempDir dir;
  MakeSoundFiles(dir.path());
  RunInSession(dir.path(), [] {
    Engine e(kSize);
    e.InitEngine();
    RecordFile data;
    e.OpenFile(data, "CUSGE.DAT", kSize);
    std::int32_t rec = 0;
    // Takes slot 70, the head of the free chain, so the rebuild meets the original K101 in slot 1
    // first and refuses this one.
    e.AddRec(data, rec, Record(kSize, Code(1)));  // a second K101
    KeyIndex ix;
    const RebuildResult result =
        e.RebuildIndex(data, ix, {"NEW.IXC", kKeyLength, Duplicates::kRefused}, KeyOf);
    // There are 79 live records now: 78 distinct codes go in and the repeated one is refused,
    // which also leaves ResultOK false.
    EXPECT_EQ(result.added, 78);
    EXPECT_EQ(result.refused, 1);
    EXPECT_FALSE(e.ResultOK());
    KeyIndex names;
    static_cast<void>(e.RebuildIndex(data, names, {"NEW.IXN", 15, Duplicates::kAllowed},
                                     KeyOf));  // duplicates refuse nothing
    EXPECT_TRUE(e.ResultOK());
    // The checker reads the files by name. Without this flush the header on disk would still count
    // slot 70 as free.
    e.FlushFile(data);
    const CheckReport check =
        CheckFiles("CUSGE.DAT", kSize, {{{"NEW.IXN", 15, Duplicates::kAllowed}, KeyOf}});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(check.ok()) << check.problems.front();
    Cp866Text key = Cp866Text::FromBytes(Code(80));
    e.FindKey(ix, rec, key);
    EXPECT_TRUE(e.ResultOK());
    // rec held 70 from AddRec, so 80 can only come from the lookup.
    EXPECT_EQ(rec, 80);
    e.CloseIndex(ix);
    e.CloseIndex(names);
    e.CloseFile(data);
  });
}

struct Cli {
  int exit_code;
  std::string out;
};

// The command goes through the shell, so callers may use quotes, cd and &&. Only standard output
// is captured.
Cli RunShell(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int status = ::pclose(pipe);
  // A program ended by a signal gives -1, which matches none of the expected exit codes.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Standard error joins the output.
Cli RunCardcheck(const std::string& args) {
  return RunShell(std::string(CARDCHECK_BINARY) + " " + args + " 2>&1");
}

TEST(Cardcheck, ExitCodesTellGoodDamagedAndMissingFiles) {
  TempDir dir;
  MakeSoundFiles(dir.path());
  const std::string data = (dir / "CUSGE.DAT").string();
  const std::string index = (dir / "CUSGE.IXC").string() + ":4:u";

  Cli good = RunCardcheck(data + " 236 " + index);
  EXPECT_EQ(good.exit_code, 0) << good.out;
  EXPECT_NE(good.out.find("78 live records"), std::string::npos) << good.out;

  EXPECT_EQ(RunCardcheck(data + " 236 " + (dir / "CUSGE.IXC").string() + ":4:d").exit_code, 0);
  // Code 2 covers a missing index, an unknown duplicates letter and a missing record size; code 1
  // is kept for damage found in files that could be read.
  EXPECT_EQ(RunCardcheck(data + " 236 " + (dir / "NONE.IXC").string() + ":4:u").exit_code, 2);
  EXPECT_EQ(RunCardcheck(data + " 236 " + (dir / "CUSGE.IXC").string() + ":4:x").exit_code, 2);
  EXPECT_EQ(RunCardcheck(data).exit_code, 2);

  Bytes bytes = ReadHostFile(dir / "CUSGE.IXC");
  // K101 becomes ~101 with its length byte untouched, so the page stays well formed and only the
  // key order is wrong.
  bytes[kPage + 5 + 8 + 1] = '~';  // first key of the first leaf now sorts last
  WriteHostFile(dir / "CUSGE.IXC", bytes);
  Cli damaged = RunCardcheck(data + " 236 " + index);
  EXPECT_EQ(damaged.exit_code, 1) << damaged.out;
  EXPECT_NE(damaged.out.find("is not above"), std::string::npos) << damaged.out;
}

TEST(Cardcheck, NamesThatNameNoFileEndInAMessageAndExitCode2) {
  TempDir dir;
  // One command enters this directory and removes it from inside, so the relative name x.dat has
  // no current directory to be resolved against.
  fs::create_directory(dir / "gone");
  struct Case {
    std::string command, message;
  };
  const std::string cardcheck = CARDCHECK_BINARY;
  for (const Case& c : {
           Case{cardcheck + " '' 236", "cardcheck: no data file named"},
           Case{cardcheck + " " + dir.path().string() + "/ 236", "cardcheck: no data file named"},
           Case{cardcheck + " x.dat 236 ':4:u'", "index argument must be"},
           Case{
               "cd " + (dir / "gone").string() + " && rmdir ../gone && " + cardcheck + " x.dat 236",
               "cardcheck: cannot resolve \"x.dat\": No such file or directory"},
           Case{"cd " + dir.path().string() + " && " + cardcheck + " --repair phones nowhere",
                "cardcheck: not a directory: nowhere"},
       }) {
    // In the chained commands the redirection applies to cardcheck alone, the last of them.
    const Cli cli = RunShell(c.command + " 2>&1");
    EXPECT_EQ(cli.exit_code, 2) << c.command << "\n" << cli.out;
    EXPECT_NE(cli.out.find(c.message), std::string::npos) << c.command << "\n" << cli.out;
  }
}

TEST(Checker, FindsEntriesThatDisagreeWithTheData) {
  TempDir dir;
  MakeSoundFiles(dir.path());
  Bytes bytes = ReadHostFile(dir / "CUSGE.DAT");
  SetInt32(bytes, 7 * kSize, 1234);  // a live record that is neither free nor live now
  WriteHostFile(dir / "CUSGE.DAT", bytes);
  RunInSession(dir.path(), [] {
    const CheckReport check =
        CheckFiles("CUSGE.DAT", kSize, {{{"CUSGE.IXC", kKeyLength, Duplicates::kRefused}, KeyOf}});
    const std::vector<std::string> want{
        "CUSGE.DAT: slot 7 is neither free nor live (status 1234)",
        "CUSGE.IXC: entry \"K107\" names record 7, which is not a live record"};
    // The whole list is compared, so order counts and one spoiled status may give no further
    // problems; the free chain does not pass through slot 7 and still holds.
    EXPECT_EQ(check.problems, want);
  });
}

}  // namespace
}  // namespace parta::cardfile::test
