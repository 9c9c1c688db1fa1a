// The order of use of the page cache: which pages each change or walk touches,
// and in which order, decides what is written back first when entries are reused.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine_harness.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

// Runs one step on a freshly flushed index and compares the pages left in the cache, in order of
// last use, with an expected list. Each case gives a function that builds the index and a function
// for the step to be measured. CacheOrder flushes between the two, so the build leaves no trace in
// the result. The keys carry their own number as record number.
std::string K(int i) {
  char text[8];
  // Zero padding makes the byte order of the keys follow their numbers up to 999: K009 sorts
  // before K010.
  std::snprintf(text, sizeof text, "K%03d", i);
  return text;
}

void Add(Engine& e, KeyIndex& ix, int from, int to) {
  for (int i = from; i <= to; ++i) {
    Cp866Text key = Cp866Text::FromBytes(K(i));
    e.AddKey(ix, i, key);
  }
}

struct OrderCase {
  const char* name;
  std::function<void(Engine&, KeyIndex&)> build;  // flushed before the step
  std::function<void(Engine&, KeyIndex&)> step;
  // A page touched twice stands once, at its last use: touching 3, 1 and 3 again gives {1, 3}.
  std::vector<std::int32_t> pages;  // cached afterwards, least recently used first
};

PARTA_PRINTS_FIELDS(OrderCase)

class CacheOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CacheOrder, StepTouchesPagesInOrder) {
  const OrderCase& c = GetParam();
  TempDir dir;
  std::vector<std::int32_t> pages;
  RunResult r = RunInSession(dir.path(), [&] {
    Engine engine(337);
    engine.InitEngine();
    KeyIndex ix;
    engine.MakeIndex(ix, {"CUSPR.IXC", 5, Duplicates::kRefused});
    c.build(engine, ix);
    engine.FlushIndex(ix);
    // Only with an empty cache here can the pages found later be put down to the step alone.
    EXPECT_TRUE(engine.CachedPages(ix).empty());
    c.step(engine, ix);
    pages = engine.CachedPages(ix);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(pages, c.pages);
}

// With keys 1..57 added in order: root 3 over leaves 1 (K001..K028) and 2 (K030..K057).
INSTANTIATE_TEST_SUITE_P(
    Steps, CacheOrder,
    ::testing::Values(OrderCase{"SplitFetchesTheLeafThenMakesItsNeighbourThenTheRoot",
                                [](Engine& e, KeyIndex& ix) { Add(e, ix, 1, 56); },
                                [](Engine& e, KeyIndex& ix) { Add(e, ix, 57, 57); },
                                {1, 2, 3}},
                      OrderCase{"BorrowFetchesParentPageAndNeighbour",
                                [](Engine& e, KeyIndex& ix) { Add(e, ix, 1, 60); },
                                [](Engine& e, KeyIndex& ix) {
                                  // Leaf 1 drops from 28 to 27 keys while leaf 2 holds 31
                                  // (K030..K060), so the delete turns to the neighbour too.
                                  Cp866Text key = Cp866Text::FromBytes(K(1));
                                  std::int32_t rec = 0;
                                  e.DeleteKey(ix, rec, key);
                                },
                                {3, 1, 2}},
                      OrderCase{"PredecessorLeafThenTheInnerPageAgain",
                                [](Engine& e, KeyIndex& ix) {
                                  Add(e, ix, 1, 57);
                                  // K028A sorts between K028 and K029, so leaf 1 grows to 29 keys
                                  // and still has 28 after giving one up.
                                  Cp866Text key = Cp866Text::FromBytes("K028A");
                                  e.AddKey(ix, 100, key);
                                },
                                [](Engine& e, KeyIndex& ix) {
                                  // K029 stands in the root, page 3. Its predecessor K028A comes
                                  // from leaf 1, and page 3 is touched again after that.
                                  Cp866Text key = Cp866Text::FromBytes(K(29));
                                  std::int32_t rec = 0;
                                  e.DeleteKey(ix, rec, key);
                                },
                                {1, 3}},
                      OrderCase{"PrevKeyBeforeTheFirstEntryClimbsToTheRoot",
                                [](Engine& e, KeyIndex& ix) { Add(e, ix, 1, 57); },
                                [](Engine& e, KeyIndex& ix) {
                                  Cp866Text key = Cp866Text::FromBytes(K(1));
                                  std::int32_t rec = 0;
                                  // The search sets the position that PrevKey starts from; no key
                                  // precedes K001, so the step back fails.
                                  e.SearchKey(ix, rec, key);
                                  e.PrevKey(ix, rec, key);
                                  EXPECT_FALSE(e.ResultOK());
                                },
                                {1, 3}}),
    parta::testing::CaseName());

}  // namespace
}  // namespace parta::cardfile::test
