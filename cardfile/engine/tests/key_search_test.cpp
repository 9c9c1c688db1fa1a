// Key search and ordered walks: duplicates, cut keys, wrapping at both ends,
// and an index that comes back after closing.
#include <gtest/gtest.h>

#include "engine_harness.h"

namespace parta::cardfile::test {
namespace {

// The body gets a fresh index and must check it through the engine, as the index is not closed
// before the session ends. An engine stop would show in the exit code or in KACCESS.ERR.
void WithIndex(Duplicates duplicates, int key_length,
               const std::function<void(Engine&, KeyIndex&)>& body) {
  TempDir dir;
  RunResult r = RunInSession(dir.path(), [&] {
    Engine engine(337);
    engine.InitEngine();
    KeyIndex ix;
    engine.MakeIndex(ix, {"CUSPR.IXN", static_cast<std::uint8_t>(key_length), duplicates});
    body(engine, ix);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR"));
}

// A failed ASSERT returns from Add only; the calling test goes on.
void Add(Engine& e, KeyIndex& ix, std::int32_t rec, std::string key) {
  Cp866Text text = Cp866Text::FromBytes(std::move(key));
  e.AddKey(ix, rec, text);
  ASSERT_TRUE(e.ResultOK()) << text.bytes() << " " << rec;
}

// The outcome of one step of a walk. Tests compare all three fields after a step that succeeds,
// but only ok after one that fails.
struct Step {
  bool ok;
  std::int32_t rec;
  std::string key;
  bool operator==(const Step&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << (s.ok ? "ok " : "fail ") << s.rec << " " << s.key;
}

// ResultOK tells about the latest engine call, so it is read right after NextKey.
Step Next(Engine& e, KeyIndex& ix) {
  Step s{false, 0, ""};
  Cp866Text key;
  e.NextKey(ix, s.rec, key);
  s.ok = e.ResultOK();
  s.key = key.bytes();
  return s;
}
Step Prev(Engine& e, KeyIndex& ix) {
  Step s{false, 0, ""};
  Cp866Text key;
  e.PrevKey(ix, s.rec, key);
  s.ok = e.ResultOK();
  s.key = key.bytes();
  return s;
}

// Equal keys are ordered by record number: 7, 3, 5 go in and 3, 5, 7 come out. The key counts
// first, so IVANOVA follows them all although its record is 1.
TEST(KeySearch, DuplicatesAreFoundFromTheSmallestRecordNumber) {
  WithIndex(Duplicates::kAllowed, 30, [](Engine& e, KeyIndex& ix) {
    for (std::int32_t rec : {7, 3, 5}) Add(e, ix, rec, "IVANOV");
    Add(e, ix, 1, "IVANOVA");
    Add(e, ix, 2, "IVAN");
    Cp866Text key = "IVANOV"_cp;
    e.AddKey(ix, 5, key);
    EXPECT_FALSE(e.ResultOK());  // same key, same record
    std::int32_t rec = 0;
    e.FindKey(ix, rec, key);
    EXPECT_TRUE(e.ResultOK());
    EXPECT_EQ(rec, 3);
    EXPECT_EQ(Next(e, ix), (Step{true, 5, "IVANOV"}));
    EXPECT_EQ(Next(e, ix), (Step{true, 7, "IVANOV"}));
    EXPECT_EQ(Next(e, ix), (Step{true, 1, "IVANOVA"}));
    key = "IVANO"_cp;
    e.FindKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    EXPECT_EQ(key, "IVANOV"_cp);  // what the walk reached
  });
}

TEST(KeySearch, UniqueIndexRefusesAnEqualKey) {
  WithIndex(Duplicates::kRefused, 4, [](Engine& e, KeyIndex& ix) {
    Add(e, ix, 1, "0001");
    Cp866Text key = "0001"_cp;
    // A different record number does not help here, unlike in an index that allows duplicates.
    e.AddKey(ix, 2, key);
    EXPECT_FALSE(e.ResultOK());
    std::int32_t rec = 0;
    e.FindKey(ix, rec, key);
    EXPECT_EQ(rec, 1);
  });
}

TEST(KeySearch, LongKeysAreCutToTheKeyLength) {
  WithIndex(Duplicates::kRefused, 4, [](Engine& e, KeyIndex& ix) {
    Cp866Text key = "ABCDE"_cp;
    e.AddKey(ix, 1, key);
    // AddKey cuts the caller's own text, not just the stored key.
    EXPECT_EQ(key, "ABCD"_cp);
    EXPECT_EQ(Next(e, ix), (Step{true, 1, "ABCD"}));
    // The search key is cut the same way, so ABCDX becomes ABCD and matches.
    key = "ABCDX"_cp;
    std::int32_t rec = 0;
    e.FindKey(ix, rec, key);
    EXPECT_TRUE(e.ResultOK());
    EXPECT_EQ(key, "ABCD"_cp);
  });
}

TEST(KeySearch, BytesCompareUnsignedAndPrefixesComeFirst) {
  WithIndex(Duplicates::kRefused, 30, [](Engine& e, KeyIndex& ix) {
    // As a signed byte 0xE0 would be -32 and sort before the Latin letters; unsigned it is 224 and
    // comes last.
    const std::string big = "\xE0";  // CP866 small er, above every Latin letter
    for (const std::string& k :
         {big, std::string("b"), std::string("B"), std::string("Ba"), std::string("")})
      Add(e, ix, static_cast<std::int32_t>(k.size() + 1 + k[0]), k);
    std::vector<std::string> order;
    for (Step s = Next(e, ix); s.ok; s = Next(e, ix)) order.push_back(s.key);
    EXPECT_EQ(order, (std::vector<std::string>{"", "B", "Ba", "b", big}));
  });
}

TEST(KeySearch, WalksWrapAroundAtBothEnds) {
  WithIndex(Duplicates::kRefused, 4, [](Engine& e, KeyIndex& ix) {
    // All keys have four digits, so text order is number order. A hundred of them do not fit one
    // page of 56 items, so the walks also cross pages.
    for (int i = 1; i <= 100; ++i) Add(e, ix, i, std::to_string(1000 + i));
    std::int32_t rec = 0;
    Cp866Text key = "9"_cp;
    // Nothing is as great as 9, so the search fails and leaves no position. From there PrevKey
    // starts at the last entry.
    e.SearchKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    EXPECT_EQ(ix.path_depth, 0);
    EXPECT_EQ(Prev(e, ix), (Step{true, 100, "1100"}));
    // Stepping past an end fails once and clears the position; the next step the same way enters
    // at the other end.
    EXPECT_FALSE(Next(e, ix).ok);
    EXPECT_EQ(Next(e, ix), (Step{true, 1, "1001"}));
    EXPECT_FALSE(Prev(e, ix).ok);
    EXPECT_EQ(Prev(e, ix), (Step{true, 100, "1100"}));
    key = "1050"_cp;
    e.SearchKey(ix, rec, key);
    EXPECT_EQ(rec, 50);
    EXPECT_EQ(Prev(e, ix), (Step{true, 49, "1049"}));
    EXPECT_EQ(Next(e, ix), (Step{true, 50, "1050"}));
    // A prefix sorts before the longer key, so 105 lies below 1050.
    key = "105"_cp;  // between 1049 and 1050: the next one up
    e.SearchKey(ix, rec, key);
    EXPECT_TRUE(e.ResultOK());
    EXPECT_EQ(key, "1050"_cp);
  });
}

TEST(KeySearch, EntriesComeBackAfterCloseAndOpen) {
  TempDir dir;
  std::vector<Step> before;
  RunInSession(dir.path(), [&] {
    Engine engine(236);
    engine.InitEngine();
    KeyIndex ix;
    engine.MakeIndex(ix, {"CUSGE.IXN", 15, Duplicates::kAllowed});
    // The 500 entries share 37 keys, 13 or 14 records to each, so the order among equal keys has
    // to survive reopening too.
    for (int i = 0; i < 500; ++i) Add(engine, ix, i + 1, "city" + std::to_string(i % 37));
    for (Step s = Next(engine, ix); s.ok; s = Next(engine, ix)) before.push_back(s);
    engine.CloseIndex(ix);
    engine.OpenIndex(ix, {"CUSGE.IXN", 15, Duplicates::kAllowed});
    ASSERT_TRUE(engine.ResultOK());
    // The root comes back from the file's header.
    EXPECT_EQ(ix.root, HeaderOnDisk(dir / "CUSGE.IXN").root_page);
    std::vector<Step> after;
    for (Step s = Next(engine, ix); s.ok; s = Next(engine, ix)) after.push_back(s);
    EXPECT_EQ(after, before);
    engine.CloseIndex(ix);
  });
  // Without this count, two empty walks would also compare equal.
  EXPECT_EQ(before.size(), 500u);
}

}  // namespace
}  // namespace parta::cardfile::test
