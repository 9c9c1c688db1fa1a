// Files at the end of the engine's record numbers, made as sparse files: the
// engine refuses a file it could not add to without overflowing, the checker
// counts every slot however many there are, and keeps its report short.
#include <gtest/gtest.h>

#include <fstream>

#include "engine_harness.h"
#include "parta/cardfile/checker.h"

namespace parta::cardfile::test {
namespace {

constexpr std::uint16_t kSmallest = 14;  // a data file of header-sized slots

// A record file of `slots` slots of `size` bytes, all zero but its header.
void MakeSparse(const fs::path& file, std::uint16_t size, std::int64_t slots,
                const FileHeader& header) {
  std::vector<std::uint8_t> slot0(size);
  EncodeHeader(header, slot0);
  WriteHostFile(file, slot0);
  fs::resize_file(file, static_cast<std::uintmax_t>(slots) * size);
}

std::string ReportError(const fs::path& dir) {
  const std::string report = ReadHostText(dir / "KACCESS.ERR");
  const auto at = report.find("\r\nError ");
  return at == std::string::npos ? "" : report.substr(at + 2, report.find('\r', at + 2) - at - 2);
}

TEST(HugeFile, WithEveryRecordNumberTakenIsRefusedAtOpen) {
  TempDir dir;
  MakeSparse(dir / "BIG.DAT", kSmallest, kMaxSlotCount, {kNoFreeSlot, 0, 0, kSmallest});
  RunInSession(dir.path(), [] {
    Engine e(kSmallest);
    e.InitEngine();
    RecordFile f;
    e.OpenFile(f, "BIG.DAT", kSmallest);
    ADD_FAILURE() << "opened";
  });
  EXPECT_EQ(ReportError(dir.path()), "Error 1013: File too long: no record numbers left");
  RunInSession(dir.path(), [] {
    const CheckReport check = CheckFiles("BIG.DAT", kSmallest, {});
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_EQ(check.problems[0],
              "BIG.DAT: too long: 2147483647 slots, but record numbers end at 2147483646");
    EXPECT_EQ(check.unusable_files, std::vector<std::string>{"BIG.DAT"});
  });
}

TEST(HugeFile, TakesItsLastRecordNumberAndRefusesTheNext) {
  TempDir dir;
  MakeSparse(dir / "BIG.DAT", kSmallest, kMaxSlotCount - 1, {kNoFreeSlot, 0, 0, kSmallest});
  std::int32_t last = 0;
  RunInSession(dir.path(), [&] {
    Engine e(kSmallest);
    e.InitEngine();
    RecordFile f;
    e.OpenFile(f, "BIG.DAT", kSmallest);
    e.AddRec(f, last, Record(kSmallest, "LAST"));
    e.AddRec(f, last, Record(kSmallest, "MORE"));
    ADD_FAILURE() << "added beyond the last record number";
  });
  EXPECT_EQ(last, 0x7FFFFFFE);
  EXPECT_EQ(ReportError(dir.path()), "Error 1013: File too long: no record numbers left");
  EXPECT_EQ(fs::file_size(dir / "BIG.DAT"), static_cast<std::uintmax_t>(kMaxSlotCount) * kSmallest);
}

// An index of 2^30 + 2 slots: a root leaf in slot 1, slot 2^30 + 1 free, and
// every slot between them neither. Each of those is counted; few are shown.
TEST(HugeFile, CheckerCountsEverySlotAndShowsAFew) {
  TempDir dir;
  constexpr int kKeyLength = 4;
  const auto size = static_cast<std::uint16_t>(PageSize(kKeyLength));
  constexpr std::int32_t kFreeSlot = (1 << 30) + 1;
  MakeSparse(dir / "BIG.IXC", size, kFreeSlot + 1, {kFreeSlot, 1, 1, size});
  {
    std::fstream out(dir / "BIG.IXC", std::ios::in | std::ios::out | std::ios::binary);
    Page root;
    root.item_count = 1;
    root.item(1).record_no = 1;
    root.item(1).SetKey("ROOT");
    std::vector<std::uint8_t> bytes(size);
    PackPage(root, kKeyLength, bytes);
    out.seekp(size);
    out.write(reinterpret_cast<const char*>(bytes.data()), size);
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    PutInt32(bytes.data(), kNoFreeSlot);
    out.seekp(static_cast<std::streamoff>(kFreeSlot) * size);
    out.write(reinterpret_cast<const char*>(bytes.data()), size);
  }
  RunInSession(dir.path(), [&] {
    const CheckReport check =
        CheckFiles("", 0, {{{"BIG.IXC", kKeyLength, Duplicates::kRefused}, nullptr}});
    EXPECT_EQ(check.problem_count, kFreeSlot - 2);
    ASSERT_EQ(check.problems.size(), static_cast<std::size_t>(kProblemsShownPerKind + 1));
    EXPECT_EQ(check.problems.front(), "BIG.IXC: slot 2 is neither a page of the tree nor free");
    EXPECT_EQ(check.problems.back(),
              "BIG.IXC: 1073741803 more problems of this kind: slots neither a page of the tree "
              "nor free");
    EXPECT_EQ(check.summary,
              std::vector<std::string>{"BIG.IXC: 1 entries, 1 pages, depth 1, 1 free slots"});
  });
}

}  // namespace
}  // namespace parta::cardfile::test
