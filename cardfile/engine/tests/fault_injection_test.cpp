// The Nth file step of a card-file session fails: each failure ends in the
// right report, and what was flushed before it stays on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "card_files.h"
#include "engine_harness.h"
#include "parta/cardfile/checker.h"
#include "parta/dos.h"

namespace parta::cardfile::test {
namespace {

constexpr std::uint16_t kSize = kCardSize;

// Before: 56 cards (the code index's root leaf is full), two of them deleted.
// The session then adds (reusing a slot, splitting), deletes (merging), adds
// and deletes again, then adds until the free slots are used and the data
// file and the code index grow at their ends.
const std::vector<int> kSessionChanges{100, -3, 101, -100, 102, 103, 104, 105, 106};

void Prepare(const fs::path& dir) {
  RunInSession(dir, [] {
    Engine engine(kSize);
    engine.InitEngine();
    CardFiles files{engine};
    files.Make();
    for (int i = 1; i <= 56; ++i) files.Add(i);
    files.Delete(10);
    files.Delete(20);
    files.Close();
  });
}

struct Step {
  dos::FileOp op;
  int change;  // index into kSessionChanges, -1 while opening, size() while closing
  int depth;
  std::string inner, outer;
};

// Runs the session; the hook sees every step. Returns the cards live after the
// last change that was completed.
std::map<int, std::int32_t> RunSession(const fs::path& dir, std::vector<Step>* steps,
                                       const std::function<int(int n, dos::FileOp)>& fault,
                                       int* completed) {
  std::map<int, std::int32_t> flushed;
  RunInSession(dir, [&] {
    Engine engine(kSize);
    engine.InitEngine();
    CardFiles files{engine};
    int change = -1;
    int n = 0;
    dos::SetFaultHook([&](dos::FileOp op) {
      ++n;
      if (steps)
        steps->push_back({op, change, engine.CallDepth(), engine.InnerProc(), engine.OuterProc()});
      return fault ? fault(n, op) : 0;
    });
    if (!files.Open()) return;
    for (int i = 1; i <= 56; ++i)
      if (i != 10 && i != 20) files.slot_of[i] = 0;
    flushed = files.slot_of;
    for (change = 0; change < static_cast<int>(kSessionChanges.size()); ++change) {
      const int c = kSessionChanges[static_cast<std::size_t>(change)];
      if (c > 0)
        files.Add(c);
      else
        files.Delete(-c);
      flushed = files.slot_of;
      *completed = change + 1;
    }
    files.Close();
    *completed = static_cast<int>(kSessionChanges.size()) + 1;
  });
  return flushed;
}

std::string ExpectedError(dos::FileOp op, int fault) {
  if (fault == dos::kShortTransfer)
    return op == dos::FileOp::Read ? "100: Disk read error" : "101: Disk write error";
  return "5: File access denied";
}

TEST(FaultInjection, EveryFailingStepEndsInTheReportAndKeepsFlushedCards) {
  TempDir base;
  Prepare(base.path());
  const auto files_before = ReadHostFile(base / "CUSPR.DAT");
  std::vector<Step> steps;
  int completed = 0;
  {
    TempDir dry;
    for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"}) fs::copy(base / f, dry / f);
    RunSession(dry.path(), &steps, nullptr, &completed);
    ASSERT_EQ(completed, static_cast<int>(kSessionChanges.size()) + 1);
    ASSERT_FALSE(fs::exists(dry / "KACCESS.ERR"));
  }
  ASSERT_GT(steps.size(), 80u);

  int runs = 0;
  for (std::size_t n = 1; n <= steps.size(); ++n) {
    const Step& step = steps[n - 1];
    std::vector<int> faults{5};
    if (step.op == dos::FileOp::Read || step.op == dos::FileOp::Write)
      faults.push_back(dos::kShortTransfer);
    for (int fault : faults) {
      SCOPED_TRACE("step " + std::to_string(n) + " fault " + std::to_string(fault));
      ++runs;
      TempDir dir(true);
      for (const char* f : {"CUSPR.DAT", "CUSPR.IXC", "CUSPR.IXN"}) fs::copy(base / f, dir / f);
      completed = 0;
      const auto flushed = RunSession(
          dir.path(), nullptr,
          [&](int i, dos::FileOp) { return i == static_cast<int>(n) ? fault : 0; }, &completed);

      if (step.op == dos::FileOp::Open) {  // the caller decides: no report
        EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
        continue;
      }
      const std::string report = ReadHostText(dir / "KACCESS.ERR");
      EXPECT_NE(
          report.find("\r\n\r\nError " + ExpectedError(step.op, fault) + "\r\n\r\nFile: CUSPR."),
          std::string::npos)
          << report;
      const std::string proc = step.depth == 1 ? step.outer : step.inner;
      EXPECT_NE(report.find("\r\n\r\nError occured in procedure/function " + proc + "\r\n"),
                std::string::npos)
          << report;
      EXPECT_EQ(report.find("As a result from a call to ") != std::string::npos, step.depth > 2)
          << report;

      // Cards of every completed change are on disk, byte for byte; only the
      // card the failing change deletes may be gone.
      const int failing = step.change >= 0 && step.change < static_cast<int>(kSessionChanges.size())
                              ? kSessionChanges[static_cast<std::size_t>(step.change)]
                              : 0;
      const auto data = ReadHostFile(dir / "CUSPR.DAT");
      for (const auto& [card, slot] : flushed) {
        if (card == -failing) continue;
        const std::int32_t at_slot = slot == 0 ? card : slot;  // before the session: slot = card
        const std::size_t at = static_cast<std::size_t>(at_slot) * kSize;
        ASSERT_GE(data.size(), at + kSize);
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + at, data.begin() + at + kSize),
                  Card(card))
            << "card " << card;
      }

      // A failure before the change wrote anything leaves three sound files.
      const bool wrote = std::any_of(
          steps.begin(), steps.begin() + static_cast<long>(n) - 1,
          [&](const Step& s) { return s.change == step.change && s.op == dos::FileOp::Write; });
      if (step.change < 0 || !wrote) {
        RunInSession(dir.path(), [&] {
          const CheckReport check =
              CheckFiles("CUSPR.DAT", kSize, {{kPhoneCodes, CodeOf}, {kPhoneNames, NameOf}});
          EXPECT_TRUE(check.ok() || step.op == dos::FileOp::Write)
              << (check.problems.empty() ? "" : check.problems.front());
        });
      }

      // No failure leaves a partial slot (an append cut short is cut back),
      // and the next start's repairs leave three sound files.
      const std::pair<const char*, std::uintmax_t> sizes[] = {
          {"CUSPR.DAT", kSize}, {"CUSPR.IXC", 733}, {"CUSPR.IXN", 2189}};
      for (const auto& [name, size] : sizes)
        EXPECT_EQ(fs::file_size(dir / name) % size, 0u) << name;
      const RunResult restart = RunInSession(dir.path(), [] {
        Engine e(kSize);
        e.InitEngine();
        CardFiles again{e};
        const CardFiles::Start start = again.OpenRepairing();
        ASSERT_TRUE(e.ResultOK());
        EXPECT_EQ(start.chain.cut_bytes, 0);
        again.Close();
        const CheckReport check =
            CheckFiles("CUSPR.DAT", kSize, {{kPhoneCodes, CodeOf}, {kPhoneNames, NameOf}});
        EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
      });
      EXPECT_EQ(restart.exit_code, 0);
    }
  }
  for (dos::FileOp op : {dos::FileOp::Open, dos::FileOp::Seek, dos::FileOp::Read,
                         dos::FileOp::Write, dos::FileOp::Close, dos::FileOp::Commit})
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.op == op; }));
  EXPECT_GT(runs, static_cast<int>(steps.size()));
  EXPECT_EQ(ReadHostFile(base / "CUSPR.DAT"), files_before);
}

}  // namespace
}  // namespace parta::cardfile::test
