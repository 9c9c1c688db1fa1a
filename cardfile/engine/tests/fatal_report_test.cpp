// The fatal report: KACCESS.ERR, the two screen lines, exit code 4
// (kExitFatalReport), and how the name record picks the procedure lines.
#include <gtest/gtest.h>

#include "engine_harness.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

constexpr std::uint16_t kPhoneSize = 337;
// The clock is fixed so that the whole report, time included, can be compared as text.
const RunOptions kClock{"2024-03-05 09:07:03"};

// Builds the expected report. An empty file name leaves out the File and Record lines, an empty
// outer the last line. The time in the text is kClock's, with minutes, seconds, month and day
// unpadded.
std::string Report(const std::string& error, const std::string& file, int record,
                   const std::string& proc, const std::string& outer = "") {
  std::string text =
      "Kodra Access Fatal Error generated at  9:7:3 3/5/2024\r\n\r\nError " + error + "\r\n\r\n";
  if (!file.empty()) text += "File: " + file + "\r\nRecord: " + std::to_string(record) + "\r\n";
  text += "\r\nError occured in procedure/function " + proc + "\r\n";
  if (!outer.empty()) text += "As a result from a call to " + outer + "\r\n";
  return text;
}

// body has to run into the fatal error; the other fields say what the report must then contain.
struct FatalCase {
  const char* name;
  std::function<void(Engine&)> body;
  std::string error;
  std::string file;
  int record;
  std::string proc;
};

void MakeData(Engine& e, int records) {
  RecordFile f;
  e.MakeFile(f, "CUSPR.DAT", kPhoneSize);
  std::int32_t rec = 0;
  for (int i = 0; i < records; ++i) e.AddRec(f, rec, Record(kPhoneSize, "x"));
  e.CloseFile(f);
}

PARTA_PRINTS_FIELDS(FatalCase)

class FatalReport : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalReport, WritesTheReportAndEndsWithItsCode) {
  const FatalCase& c = GetParam();
  TempDir dir;
  // Set only if body gets past the failing call, so it shows that a fatal error never returns to
  // its caller.
  bool returned = false;
  RunResult r = RunInSession(
      dir.path(),
      [&] {
        Engine engine(kPhoneSize);
        engine.InitEngine();
        c.body(engine);
        returned = true;
      },
      kClock);
  EXPECT_FALSE(returned);
  EXPECT_EQ(r.exit_code, kExitFatalReport);
  EXPECT_EQ(r.stop_line, c.error);  // what the launcher shows
  EXPECT_EQ(ReadHostText(dir / "KACCESS.ERR"), Report(c.error, c.file, c.record, c.proc));
  const std::vector<std::string> want{c.error, "See KACCESS.ERR for more information"};
  // The whole list is compared, so any further text on the screen fails the test as well.
  EXPECT_EQ(ScreenLines(r.frame), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatalReport,
    ::testing::Values(
        FatalCase{"OtherRecordSize",
                  [](Engine& e) {
                    MakeData(e, 2);
                    RecordFile f;
                    // The file was made with 337-byte records, so opening it with 236 must be
                    // refused.
                    e.OpenFile(f, "CUSPR.DAT", 236);
                  },
                  "1003: Data File created with different record size", "CUSPR.DAT", 0, "OpenFile"},
        FatalCase{"ReadBeyondTheLastSlot",
                  [](Engine& e) {
                    MakeData(e, 2);
                    RecordFile f;
                    e.OpenFile(f, "CUSPR.DAT", kPhoneSize);
                    std::vector<std::uint8_t> slot(kPhoneSize);
                    // Two records fill slots 1 and 2, which makes 3 the first slot past the end.
                    e.GetRec(f, 3, slot);
                  },
                  "100: Disk read error", "CUSPR.DAT", 3, "GetRec"},
        FatalCase{"RecordSizeTooSmall",
                  [](Engine& e) {
                    RecordFile f;
                    e.MakeFile(f, "A.DAT", 13);
                  },
                  "1001: Record size is too small", "A.DAT", 0, "MakeFile"},
        FatalCase{"RecordSizeAboveMax",
                  [](Engine& e) {
                    RecordFile f;
                    // The engine was built for records of up to kPhoneSize bytes, so this is one
                    // byte too many.
                    e.MakeFile(f, "A.DAT", kPhoneSize + 1);
                  },
                  "1000: Record size is greater than MaxDataRecSize", "A.DAT", 0, "MakeFile"},
        FatalCase{"IndexWithOtherKeyLength",
                  [](Engine& e) {
                    KeyIndex ix;
                    e.MakeIndex(ix, kPhoneCodes);
                    e.CloseIndex(ix);
                    // Differs from kPhoneCodes only in the key length, 5 against 4.
                    e.OpenIndex(ix, {"CUSPR.IXC", 5, Duplicates::kRefused});
                  },
                  "1004: Index File created with different key or page size", "CUSPR.IXC", 0,
                  "OpenIndex"},
        FatalCase{"KeyLengthAbove30",
                  [](Engine& e) {
                    KeyIndex ix;
                    e.MakeIndex(ix, {"CUSPR.IXC", 31, Duplicates::kRefused});
                  },
                  "1002: Key length is greater than MaxKeyLen", "CUSPR.IXC", 0, "MakeIndex"},
        FatalCase{"DeleteOfSlotZero",
                  [](Engine& e) {
                    RecordFile f;
                    e.MakeFile(f, "CUSPR.DAT", kPhoneSize);
                    e.DeleteRec(f, 0);
                  },
                  "1012: Record number out of range", "CUSPR.DAT", 0, "DeleteRec"}),
    parta::testing::CaseName());

// A page of the index is changed in the cache, so CloseIndex writes it back:
// the fault hook fails the write numbered `fail_write` from there on.
std::string CloseIndexFailingWrite(int fail_write) {
  TempDir dir;
  RunInSession(
      dir.path(),
      [&] {
        Engine engine(kPhoneSize);
        engine.InitEngine();
        KeyIndex ix;
        engine.MakeIndex(ix, kPhoneCodes);
        Cp866Text key = Cp866Text::FromBytes("A");
        engine.AddKey(ix, 1, key);
        int writes = 0;
        // Installed after AddKey, so counting starts with the writes of CloseIndex. Returning 5
        // fails a write with that error code, 0 lets it through. As only one number matches, the
        // writes of the report itself succeed.
        dos::SetFaultHook([&](dos::FileOp op) {
          return op == dos::FileOp::Write && ++writes == fail_write ? 5 : 0;
        });
        engine.CloseIndex(ix);
      },
      kClock);
  return ReadHostText(dir / "KACCESS.ERR");
}

TEST(FatalReportDepth, PageWriteInsideCloseIndexNamesPutRecAlone) {
  // Write 1 is the index page, reported as record 1 with no line for an outer call.
  EXPECT_EQ(CloseIndexFailingWrite(1), Report("5: File access denied", "CUSPR.IXC", 1, "PutRec"));
}

TEST(FatalReportDepth, HeaderWriteOfCloseFileInsideCloseIndexNamesTheOuterCall) {
  // Write 2 is the header, reported as record 0. The outer line names CloseIndex, the call the
  // program made, and not CloseFile in between.
  EXPECT_EQ(CloseIndexFailingWrite(2),
            Report("5: File access denied", "CUSPR.IXC", 0, "PutRec", "CloseIndex"));
}

TEST(FatalReportDepth, ShortWriteIsDiskWriteError) {
  TempDir dir;
  RunResult r = RunInSession(
      dir.path(),
      [&] {
        Engine engine(kPhoneSize);
        engine.InitEngine();
        RecordFile f;
        engine.MakeFile(f, "CUSPR.DAT", kPhoneSize);
        bool failed = false;
        dos::SetFaultHook([&](dos::FileOp op) {
          // Only the first write is cut short. The report goes through the same hook, so without
          // the flag it could not be written either.
          if (op != dos::FileOp::Write || failed) return 0;
          failed = true;
          return dos::kShortTransfer;
        });
        std::int32_t rec = 0;
        engine.AddRec(f, rec, Record(kPhoneSize, "x"));
      },
      kClock);
  // The first record of a new file goes to slot 1, hence the record number.
  EXPECT_EQ(ReadHostText(dir / "KACCESS.ERR"),
            Report("101: Disk write error", "CUSPR.DAT", 1, "PutRec"));
  EXPECT_EQ(ScreenLines(r.frame).at(0), "101: Disk write error");
}

TEST(FatalReportFile, ReadOnlyDirectoryGetsNoReport) {
  TempDir dir;
  // The data file has to exist before the directory loses its write permission.
  RunInSession(dir.path(), [] {
    Engine engine(kPhoneSize);
    MakeData(engine, 1);
  });
  // Works only for an account bound by permission bits; root could still create the report and the
  // test would fail. TempDir gives the owner's rights back before removing the directory.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  RunResult r = RunInSession(dir.path(), [] {
    Engine engine(kPhoneSize);
    engine.InitEngine();
    RecordFile f;
    engine.OpenFile(f, "CUSPR.DAT", 236);
  });
  // The exit code stays the same when no report can be written; only the second screen line
  // changes.
  EXPECT_EQ(r.exit_code, kExitFatalReport);
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
  const std::vector<std::string> want{"1003: Data File created with different record size",
                                      "Could not create error file KACCESS.ERR"};
  EXPECT_EQ(ScreenLines(r.frame), want);
}

// A report that cannot be written whole (a full disk) leaves no report file
// behind, and an old one as it was.
TEST(FatalReportFile, AReportThatCannotBeWrittenLeavesNoneOrTheOldOne) {
  for (const bool old_report : {false, true}) {
    TempDir dir;
    RunInSession(dir.path(), [] {
      Engine engine(kPhoneSize);
      MakeData(engine, 1);
    });
    // Written between the two sessions, so that the failing one finds a report already there.
    if (old_report) WriteHostFile(dir / "KACCESS.ERR", {'o', 'l', 'd'});
    RunResult r = RunInSession(dir.path(), [] {
      // Set inside the second body because RunInSession clears the hook after each run, and the
      // first session needs working writes to make the data file. Here every write fails, the
      // report's included.
      dos::SetFaultHook([](dos::FileOp op) { return op == dos::FileOp::Write ? 101 : 0; });
      Engine engine(kPhoneSize);
      engine.InitEngine();
      RecordFile f;
      engine.OpenFile(f, "CUSPR.DAT", 236);
    });
    EXPECT_EQ(r.exit_code, kExitFatalReport);
    if (old_report)
      EXPECT_EQ(ReadHostText(dir / "KACCESS.ERR"), "old");
    else
      EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
    EXPECT_EQ(ScreenLines(r.frame).at(1), "Could not create error file KACCESS.ERR");
  }
}

}  // namespace
}  // namespace parta::cardfile::test
