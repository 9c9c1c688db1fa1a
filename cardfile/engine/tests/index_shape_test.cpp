// Tree shapes after insertion and deletion, read back from the flushed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine_harness.h"
#include "parta/cardfile/checker.h"

namespace parta::cardfile::test {
namespace {

// Zero padding makes byte order follow number order, K009 before K010. This holds up to 999, as
// K(1000) would not fit a key length of 4.
std::string K(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "K%03d", i);
  return text;
}

std::vector<std::string> Keys(int from, int to) {
  std::vector<std::string> keys;
  for (int i = from; i <= to; ++i) keys.push_back(K(i));
  return keys;
}

// An open code index (key length 4, no duplicates) in a test directory; the
// checks read the file after FlushIndex.
class IndexShape : public ::testing::Test {
 protected:
  // The index is closed before Run returns, so a test can then read whole pages from the file. A
  // failed ASSERT in the body leaves only the body, and the index is still closed.
  void Run(const std::function<void(Engine&, KeyIndex&)>& body, int key_length = 4) {
    key_length_ = key_length;
    RunResult r = RunInSession(dir_.path(), [&] {
      Engine engine(337);
      engine.InitEngine();
      KeyIndex ix;
      engine.MakeIndex(ix,
                       {"CUSPR.IXC", static_cast<std::uint8_t>(key_length), Duplicates::kRefused});
      body(engine, ix);
      engine.CloseIndex(ix);
    });
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_FALSE(fs::exists(dir_ / "KACCESS.ERR"));
  }
  // Records count up from rec, so Keys(1, 57) stores K(i) under record i.
  static void Add(Engine& e, KeyIndex& ix, const std::vector<std::string>& keys, int rec = 1) {
    for (const std::string& k : keys) {
      Cp866Text key = Cp866Text::FromBytes(k);
      e.AddKey(ix, rec++, key);
      ASSERT_TRUE(e.ResultOK()) << k;
    }
  }
  // In an index without duplicates the key alone picks the entry; the 0 in rec matches no stored
  // record.
  static void Delete(Engine& e, KeyIndex& ix, const std::string& k) {
    Cp866Text key = Cp866Text::FromBytes(k);
    std::int32_t rec = 0;
    e.DeleteKey(ix, rec, key);
    ASSERT_TRUE(e.ResultOK()) << k;
  }
  // The page size depends on the key length, so Run must have set it first.
  Page PageAt(std::int32_t n) const { return PageOnDisk(file(), key_length_, n); }
  fs::path file() const { return dir_ / "CUSPR.IXC"; }

  TempDir dir_;
  int key_length_ = 4;
};

TEST_F(IndexShape, EmptyIndexFindsNothing) {
  Run([](Engine& e, KeyIndex& ix) {
    std::int32_t rec = 0;
    Cp866Text key = Cp866Text::FromBytes("A");
    e.NextKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    e.PrevKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    e.FindKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    e.SearchKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
    // Slot 0 holds the header, so 0 can stand for a tree without pages.
    EXPECT_EQ(ix.root, 0);
  });
  EXPECT_EQ(HeaderOnDisk(file()).root_page, 0);
}

// A page holds 56 items: (733 - 5) / 13. The 57th key overflows the leaf, the middle one, K029,
// goes up, and 28 stay on each side. With the header and the new root that makes four slots.
TEST_F(IndexShape, FiftySevenAscendingKeysSplitTheFirstLeaf) {
  Run([](Engine& e, KeyIndex& ix) { Add(e, ix, Keys(1, 57)); });
  EXPECT_EQ(fs::file_size(file()), 4 * PageSize(4));
  EXPECT_EQ(HeaderOnDisk(file()).root_page, 3);
  const Page root = PageAt(3);
  ASSERT_EQ(root.item_count, 1);
  EXPECT_EQ(root.item(1).Key(), K(29));
  EXPECT_EQ(root.left_child, 1);
  EXPECT_EQ(root.item(1).right_child, 2);
  EXPECT_EQ(PageKeys(PageAt(1)), Keys(1, 28));
  EXPECT_EQ(PageKeys(PageAt(2)), Keys(30, 57));
}

// The 56 even keys fill the leaf, K056 as item 28 and K058 as item 29. K057 falls between them, so
// it is itself the middle of the 57 and goes up.
TEST_F(IndexShape, KeyPlacedRightAfterItem28IsPassedUp) {
  std::vector<std::string> even;
  for (int i = 2; i <= 112; i += 2) even.push_back(K(i));
  Run([&](Engine& e, KeyIndex& ix) { Add(e, ix, even), Add(e, ix, {K(57)}, 100); });
  const Page root = PageAt(HeaderOnDisk(file()).root_page);
  ASSERT_EQ(root.item_count, 1);
  EXPECT_EQ(root.item(1).Key(), K(57));
  EXPECT_EQ(root.item(1).record_no, 100);
  EXPECT_EQ(PageKeys(PageAt(root.left_child)),
            std::vector<std::string>(even.begin(), even.begin() + 28));
  EXPECT_EQ(PageKeys(PageAt(root.item(1).right_child)),
            std::vector<std::string>(even.begin() + 28, even.end()));
}

// The left leaf drops to 27. With K029 from the root and the 28 on the right that makes 56,
// exactly one page, and the root is left without items.
TEST_F(IndexShape, LeafOf28MergesWithRightNeighbourOf28AndBecomesRoot) {
  Run([](Engine& e, KeyIndex& ix) {
    Add(e, ix, Keys(1, 57));
    Delete(e, ix, K(1));
    EXPECT_EQ(ix.root, 1);
    EXPECT_EQ(ix.free_head, 3);  // the old root, freed after the right leaf
    EXPECT_EQ(ix.free_count, 2);
  });
  std::vector<std::string> want = Keys(2, 57);
  EXPECT_EQ(PageKeys(PageAt(1)), want);
  // A free slot begins with the number of the next free one.
  EXPECT_EQ(GetInt32(ReadHostFile(file()).data() + 3 * PageSize(4)), 2);  // chain 3 -> 2
}

// Here 27 + 1 + 31 items are too many for one page. K029 comes down, K030 moves over and K031 goes
// up, which leaves 29 in each leaf.
TEST_F(IndexShape, LeafOf28BorrowsTwoFromRightNeighbourOf31) {
  Run([](Engine& e, KeyIndex& ix) {
    Add(e, ix, Keys(1, 60));
    Delete(e, ix, K(1));
  });
  const Page root = PageAt(3);
  ASSERT_EQ(root.item_count, 1);
  EXPECT_EQ(root.item(1).Key(), K(31));
  EXPECT_EQ(PageKeys(PageAt(1)), Keys(2, 30));
  EXPECT_EQ(PageKeys(PageAt(2)), Keys(32, 60));
}

// The suffixed keys sort between K001 and K002, bring the left leaf to 31 and need key length 5.
// The right leaf, down to 27, takes K029 from the root and K028 from the left; K027 goes up.
TEST_F(IndexShape, LastLeafBorrowsTwoFromLeftNeighbourOf31) {
  Run(
      [](Engine& e, KeyIndex& ix) {
        Add(e, ix, Keys(1, 57));
        Add(e, ix, {"K001A", "K001B", "K001C"}, 100);
        Delete(e, ix, K(57));
      },
      5);
  const Page root = PageAt(3);
  ASSERT_EQ(root.item_count, 1);
  EXPECT_EQ(root.item(1).Key(), K(27));
  std::vector<std::string> left{K(1), "K001A", "K001B", "K001C"};
  for (const std::string& k : Keys(2, 26)) left.push_back(k);
  EXPECT_EQ(PageKeys(PageAt(1)), left);
  EXPECT_EQ(PageKeys(PageAt(2)), Keys(28, 56));
}

TEST_F(IndexShape, LastLeafMergesIntoLeftNeighbour) {
  Run([](Engine& e, KeyIndex& ix) {
    Add(e, ix, Keys(1, 57));
    Delete(e, ix, K(57));
    EXPECT_EQ(ix.root, 1);
  });
  EXPECT_EQ(PageKeys(PageAt(1)), Keys(1, 56));
}

// K028A is a 29th item in the left leaf, which can therefore give up its greatest entry and still
// keep 28. The replacement brings its own record number but takes over the child link of the
// deleted entry.
TEST_F(IndexShape, InnerEntryIsReplacedByItsPredecessor) {
  Run(
      [](Engine& e, KeyIndex& ix) {
        Add(e, ix, Keys(1, 57));
        Add(e, ix, {"K028A"}, 100);
        Delete(e, ix, K(29));
      },
      5);
  const Page root = PageAt(3);
  ASSERT_EQ(root.item_count, 1);
  EXPECT_EQ(root.item(1).Key(), "K028A");
  EXPECT_EQ(root.item(1).record_no, 100);
  EXPECT_EQ(root.item(1).right_child, 2);
  EXPECT_EQ(PageKeys(PageAt(1)), Keys(1, 28));
}

TEST_F(IndexShape, DeletingEverythingFreesAllPagesAndTheLastFreedIsReused) {
  std::vector<std::string> keys = Keys(1, 400);
  std::mt19937 random(7);
  std::shuffle(keys.begin(), keys.end(), random);
  Run([&](Engine& e, KeyIndex& ix) {
    Add(e, ix, keys);
    EXPECT_GT(ix.slot_count, 10);
    std::shuffle(keys.begin(), keys.end(), random);
    for (const std::string& k : keys) Delete(e, ix, k);
    EXPECT_EQ(ix.root, 0);
    EXPECT_EQ(e.UsedSlots(ix), 0);
    // The free chain is last in, first out, so its head is the page the next insertion takes.
    const std::int32_t last_freed = ix.free_head;
    Add(e, ix, {K(1)});
    EXPECT_EQ(ix.root, last_freed);
  });
}

TEST_F(IndexShape, AbsentAndExistingEntriesChangeNothing) {
  Run([](Engine& e, KeyIndex& ix) {
    Add(e, ix, Keys(1, 3));
    Cp866Text key = Cp866Text::FromBytes(K(2));
    e.AddKey(ix, 9, key);
    EXPECT_FALSE(e.ResultOK());
    key.bytes() = K(9);
    std::int32_t rec = 0;
    e.DeleteKey(ix, rec, key);
    EXPECT_FALSE(e.ResultOK());
  });
  EXPECT_EQ(PageKeys(PageAt(1)), Keys(1, 3));
  EXPECT_EQ(PageAt(1).item(2).record_no, 2);
}

// Ascending keys fill pages only half, so 60,000 of them need a fourth and a
// fifth level: the tree grows past three levels with the same pages, walks
// and finds every key in order, and shrinks again as keys go.
TEST_F(IndexShape, GrowsPastThreeLevelsAndFindsEveryKey) {
  constexpr int kCount = 60000;
  const auto key_of = [](int i) {
    char text[8];
    std::snprintf(text, sizeof text, "K%05d", i);
    return std::string(text);
  };
  // Follows the left edge down to a leaf, whose left_child is 0. The pages come from the file, so
  // FlushIndex must come first.
  const auto depth = [&](std::int32_t root) {
    int levels = 0;
    for (std::int32_t p = root; p != 0; p = PageAt(p).left_child) ++levels;
    return levels;
  };
  Run(
      [&](Engine& e, KeyIndex& ix) {
        for (int i = 1; i <= kCount; ++i) {
          Cp866Text key = Cp866Text::FromBytes(key_of(i));
          e.AddKey(ix, i, key);
          ASSERT_TRUE(e.ResultOK()) << i;
        }
        e.FlushIndex(ix);
        EXPECT_GE(depth(ix.root), 4);
        std::int32_t rec = 0;
        Cp866Text key;
        // After the additions the walk starts at the smallest key, so the loop needs no search
        // before it.
        for (int i = 1; i <= kCount; ++i) {
          e.NextKey(ix, rec, key);
          ASSERT_TRUE(e.ResultOK()) << i;
          ASSERT_EQ(key.bytes(), key_of(i));
          ASSERT_EQ(rec, i);
        }
        for (int i = kCount; i >= 1; i -= 997) {
          key.bytes() = key_of(i);
          e.FindKey(ix, rec, key);
          ASSERT_TRUE(e.ResultOK()) << i;
          EXPECT_EQ(rec, i);
        }
        for (int i = 1; i <= kCount; i += 2) {
          key.bytes() = key_of(i);
          e.DeleteKey(ix, rec, key);
          ASSERT_TRUE(e.ResultOK()) << i;
        }
        // Only the even keys are left, and the walk starts from the smallest again after the last
        // deletion.
        for (int i = 2; i <= kCount; i += 2) {
          e.NextKey(ix, rec, key);
          ASSERT_TRUE(e.ResultOK()) << i;
          ASSERT_EQ(key.bytes(), key_of(i));
        }
      },
      6);
  RunInSession(dir_.path(), [] {
    // With no data file named, the index is checked by itself.
    const CheckReport check = CheckFiles("", 0, {{{"CUSPR.IXC", 6, Duplicates::kRefused}, {}}});
    EXPECT_TRUE(check.ok()) << ::testing::PrintToString(check.problems);
  });
}

}  // namespace
}  // namespace parta::cardfile::test
