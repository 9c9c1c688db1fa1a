// Long random runs of index operations against a plain ordered set of
// entries, with the file checker after every change and after reopening.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

#include "engine_harness.h"
#include "parta/cardfile/checker.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::test {
namespace {

struct Entry {
  // Equality covers key and record together, so WalkAll notices a right key that carries a wrong
  // record.
  std::string key;
  std::int32_t rec;
  bool operator==(const Entry&) const = default;
};

// Two entries that CompareEntries calls equal are one element to the set, and that is how Add
// comes to refuse the second.
struct EntryOrder {
  bool duplicates;
  bool operator()(const Entry& a, const Entry& b) const {
    return CompareEntries(a.key, a.rec, b.key, b.rec, duplicates) < 0;
  }
};

// What the index should do, on an ordered set with a current position.
class Model {
 public:
  // set_ is initialised before duplicates_, so the comparator takes the flag from the parameter,
  // not from the member.
  explicit Model(bool duplicates) : set_(EntryOrder{duplicates}), duplicates_(duplicates) {}

  // The position is dropped even when the entry is refused, so a Next after any Add starts at the
  // first entry.
  bool Add(const Entry& e) {
    pos_.reset();
    return set_.insert(e).second;
  }
  std::optional<std::int32_t> Delete(const Entry& e) {
    pos_.reset();
    auto it = set_.find(e);
    if (it == set_.end()) return std::nullopt;
    // The record comes from the stored entry, not from the argument, and is copied before erase
    // invalidates the iterator.
    const std::int32_t rec = it->rec;
    set_.erase(it);
    return rec;
  }
  // FindKey: ok, record and key as the caller sees them afterwards.
  std::optional<Entry> Find(const std::string& key, bool& ok) {
    // NewRec hands out records from 1 up, so a probe with record 0 is never itself a stored entry.
    auto lb = set_.lower_bound({key, 0});
    if (!duplicates_) {
      ok = lb != set_.end() && lb->key == key;
      if (ok) return pos_ = *lb;
      // A miss without duplicates parks the position on the entry before the gap. With A and C
      // stored, finding B leaves it on A, so Next gives C. If nothing lies before the gap there is
      // no position, and Next gives the first entry.
      pos_ = lb == set_.begin() ? std::nullopt : std::optional<Entry>(*std::prev(lb));
      return std::nullopt;
    }
    // With duplicates a miss moves on to the next greater entry and returns it with ok false. With
    // A and C stored, finding B gives C, and a Next after that goes past C.
    ok = lb != set_.end() && lb->key == key;
    if (lb == set_.end()) return pos_ = std::nullopt;
    return pos_ = *lb;
  }
  std::optional<Entry> Search(const std::string& key) {
    auto lb = set_.lower_bound({key, 0});
    if (lb == set_.end()) return pos_ = std::nullopt;
    return pos_ = *lb;
  }
  // Without a position the walk starts at the first entry, and running off the end clears the
  // position again. Entries A and B therefore come out as A, B, nothing, A.
  std::optional<Entry> Next() {
    auto it = pos_ ? set_.upper_bound(*pos_) : set_.begin();
    if (it == set_.end()) return pos_ = std::nullopt;
    return pos_ = *it;
  }
  // Mirror of Next: without a position it starts from the last entry, and stepping before the
  // first clears the position.
  std::optional<Entry> Prev() {
    auto it = pos_ ? set_.lower_bound(*pos_) : set_.end();
    if (it == set_.begin()) return pos_ = std::nullopt;
    return pos_ = *std::prev(it);
  }
  void Rewind() { pos_.reset(); }
  const std::set<Entry, EntryOrder>& entries() const { return set_; }
  std::optional<Entry> RandomEntry(std::mt19937& random) const {
    // An empty set has to leave here, because size() - 1 below would wrap around.
    if (set_.empty()) return std::nullopt;
    auto it = set_.begin();
    // The remainder keeps the pick within the first 64 entries, so advance takes few steps through
    // the tree. Of 1000 entries, a draw of 700 becomes 700 % 64 = 60; with 64 or fewer the draw
    // stays as it is.
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, set_.size() - 1)(random) %
                         std::min<std::size_t>(set_.size(), 64));
    return *it;
  }

 private:
  std::set<Entry, EntryOrder> set_;
  bool duplicates_;
  // A copy of the entry, not an iterator. Empty stands both for before the first and for after the
  // last entry.
  std::optional<Entry> pos_;
};

struct Config {
  int key_length;
  Duplicates duplicates;
};

PARTA_PRINTS_FIELDS(Config)

class Differential : public ::testing::TestWithParam<Config> {
 protected:
  void SetUp() override {
    const Config c = GetParam();
    key_length_ = c.key_length;
    duplicates_ = c.duplicates;
    allows_duplicates_ = c.duplicates == Duplicates::kAllowed;
    // Each configuration has its own fixed seed, so a failing run can be repeated: length 4 with
    // duplicates gives 1000 + 8 + 1 = 1009.
    random_.seed(static_cast<unsigned>(1000 + c.key_length * 2 + (allows_duplicates_ ? 1 : 0)));
  }

  // Keys that mostly climb (so the tree grows tall with few keys), and some
  // random ones: short, long (cut), with bytes above 127 and shared prefixes.
  std::string ClimbingKey() {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key;
    // Writes the counter as four base-36 digits, highest first: 37 becomes "0011". Digits sort
    // before capital letters in kDigits, so the text climbs with the counter.
    for (int n = counter_++, i = 0; i < 4; ++i, n /= 36) key.insert(key.begin(), kDigits[n % 36]);
    // Half of the remaining length is filled: 13 bytes at length 30, 5 at length 15, none at
    // length 4.
    return key + std::string(static_cast<std::size_t>(std::max(0, key_length_ - 4)) / 2, 'x');
  }
  std::string RandomKey() {
    static constexpr char kBytes[] = {'A', 'B', 'a', ' ', '\x80', '\xE0', '\xFF', '0'};
    // Length 0 gives the empty key, and the top of the range is two bytes more than the index
    // keeps.
    const int length = std::uniform_int_distribution<int>(0, key_length_ + 2)(random_);
    std::string key;
    for (int i = 0; i < length; ++i)
      key += kBytes[std::uniform_int_distribution<int>(0, 7)(random_)];
    return key;
  }
  // The model must be given cut keys, because the engine cuts the caller's key in place, as Change
  // asserts.
  std::string Cut(std::string key) const {
    if (key.size() > static_cast<std::size_t>(key_length_)) key.resize(key_length_);
    return key;
  }
  // Forty record numbers make the same key and record come up again, so refusals happen with
  // duplicates too. Without duplicates each number is new, so a record returned by Delete points
  // to one Add.
  std::int32_t NewRec() {
    return allows_duplicates_ ? std::uniform_int_distribution<std::int32_t>(1, 40)(random_)
                              : ++rec_;
  }
  int Percent() { return std::uniform_int_distribution<int>(0, 99)(random_); }

  // Makes one change in both the engine and the model and compares the outcomes. A failed ASSERT
  // only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the run.
  void Change(Engine& e, KeyIndex& ix, Model& m, bool add, const std::string& raw,
              std::int32_t rec) {
    Cp866Text key = Cp866Text::FromBytes(raw);
    if (add) {
      e.AddKey(ix, rec, key);
      ASSERT_EQ(e.ResultOK(), m.Add({Cut(raw), rec})) << "add " << raw << " " << rec;
    } else {
      // DeleteKey gets a copy, since it reports through this argument which record it removed.
      std::int32_t got = rec;
      e.DeleteKey(ix, got, key);
      const auto want = m.Delete({Cut(raw), rec});
      ASSERT_EQ(e.ResultOK(), want.has_value()) << "delete " << raw << " " << rec;
      if (want) {
        ASSERT_EQ(got, *want);
      }
    }
    ASSERT_EQ(key.bytes(), Cut(raw));
    // A change must leave the index without a current position, just as the model resets pos_.
    ASSERT_EQ(ix.path_depth, 0);
    // The checker reads the file, so the change has to get there first.
    e.FlushIndex(ix);
    CheckTree();
  }

  void CheckTree() {
    const CheckReport report =
        CheckFiles("", 0, {{{"TREE.IX", static_cast<std::uint8_t>(key_length_), duplicates_}, {}}});
    ASSERT_TRUE(report.ok()) << report.problems.front();
  }

  void Query(Engine& e, KeyIndex& ix, Model& m) {
    // No entry has record -7, so a query that succeeds without setting rec is caught.
    std::int32_t rec = -7;
    Cp866Text key;
    std::optional<Entry> want;
    const int what = Percent() % 5;
    // About half the probes use a stored key, some with an "A" added to land just behind it. On a
    // key of full length the "A" is cut off again, and the probe hits the key itself.
    const std::string probe = Percent() < 50 && !m.entries().empty()
                                  ? m.RandomEntry(random_)->key + (Percent() < 30 ? "A" : "")
                                  : RandomKey();
    key = Cp866Text::FromBytes(probe);
    bool ok = false;
    switch (what) {
      case 0:
        e.FindKey(ix, rec, key);
        want = m.Find(Cut(probe), ok);
        ASSERT_EQ(e.ResultOK(), ok) << "find " << probe;
        // After a miss without duplicates, key and record are left unchecked. With duplicates they
        // must be the next entry's, or the key must be the cut probe if no entry follows.
        if (ok || allows_duplicates_) {
          ASSERT_EQ(key.bytes(), want ? want->key : Cut(probe));
        }
        if (want && (ok || allows_duplicates_)) {
          ASSERT_EQ(rec, want->rec);
        }
        return;
      case 1:
        e.SearchKey(ix, rec, key);
        want = m.Search(Cut(probe));
        break;
      case 2:
        e.NextKey(ix, rec, key);
        want = m.Next();
        break;
      case 3:
        e.PrevKey(ix, rec, key);
        want = m.Prev();
        break;
      default:
        // Nothing to compare here; a wrong position would show in a later Next or Prev.
        e.RewindIndex(ix);
        m.Rewind();
        return;
    }
    ASSERT_EQ(e.ResultOK(), want.has_value()) << "query " << what << " " << probe;
    if (want) {
      ASSERT_EQ((Entry{key.bytes(), rec}), *want) << "query " << what << " " << probe;
    }
  }

  void WalkAll(Engine& e, KeyIndex& ix, Model& m) {
    e.RewindIndex(ix);
    m.Rewind();
    std::vector<Entry> got;
    std::int32_t rec = 0;
    Cp866Text key;
    // The loop ends on the NextKey that runs off the end. That leaves the engine without a
    // position, in step with the rewound model.
    for (e.NextKey(ix, rec, key); e.ResultOK(); e.NextKey(ix, rec, key))
      got.push_back({key.bytes(), rec});
    ASSERT_EQ(got, std::vector<Entry>(m.entries().begin(), m.entries().end()));
  }

  int TreeHeight(const fs::path& file) const {
    int height = 0;
    // Counts pages down the leftmost branch until a child number of 0. The limit of 5 ends the
    // loop even if damaged pages point in a circle.
    for (std::int32_t p = HeaderOnDisk(file).root_page; p != 0 && height < 5; ++height)
      p = PageOnDisk(file, key_length_, p).left_child;
    return height;
  }

  int key_length_ = 4;
  Duplicates duplicates_ = Duplicates::kRefused;
  bool allows_duplicates_ = false;
  std::mt19937 random_;
  int counter_ = 0;
  std::int32_t rec_ = 0;
};

TEST_P(Differential, RandomOperationsMatchTheModel) {
  // The index is flushed after every change, thousands of times, hence the fast directory.
  TempDir dir(true);
  int max_height = 0;
  RunResult r = RunInSession(dir.path(), [&] {
    Engine engine(337);
    engine.InitEngine();
    KeyIndex ix;
    const auto kl = static_cast<std::uint8_t>(key_length_);
    engine.MakeIndex(ix, {"TREE.IX", kl, duplicates_});
    Model model(allows_duplicates_);
    auto reopen = [&] {
      engine.CloseIndex(ix);
      CheckTree();
      engine.OpenIndex(ix, {"TREE.IX", kl, duplicates_});
      ASSERT_TRUE(engine.ResultOK());
      // The newly opened index has no position, so the model must drop its own before the two are
      // compared again.
      model.Rewind();
      WalkAll(engine, ix, model);
    };
    // Growth to three levels.
    for (int i = 0; i < 1800; ++i) {
      const bool climb = Percent() < 95;
      ASSERT_NO_FATAL_FAILURE(
          Change(engine, ix, model, true, climb ? ClimbingKey() : RandomKey(), NewRec()));
      if (Percent() < 10) {
        ASSERT_NO_FATAL_FAILURE(Query(engine, ix, model));
      }
    }
    // The file can be measured while the index is open because Change has flushed it. Later
    // deletions shrink the tree, so the height is taken now.
    max_height = TreeHeight(dir / "TREE.IX");
    ASSERT_NO_FATAL_FAILURE(reopen());
    // Mixed changes and queries.
    for (int i = 0; i < 1000; ++i) {
      const int p = Percent();
      if (p < 35) {
        ASSERT_NO_FATAL_FAILURE(Change(engine, ix, model, true, RandomKey(), NewRec()));
      } else if (p < 70) {
        const auto victim = model.RandomEntry(random_);
        // Some deletions aim at a random key that is probably not there, to test the refusal. If
        // it does exist, the model finds it as well and the comparison still holds.
        const bool absent = !victim || Percent() < 15;
        ASSERT_NO_FATAL_FAILURE(Change(engine, ix, model, false, absent ? RandomKey() : victim->key,
                                       absent ? NewRec() : victim->rec));
      } else {
        ASSERT_NO_FATAL_FAILURE(Query(engine, ix, model));
      }
      // Reopens after rounds 400 and 800.
      if (i % 400 == 399) {
        ASSERT_NO_FATAL_FAILURE(reopen());
      }
    }
    // Everything deleted again, in random order.
    std::vector<Entry> rest(model.entries().begin(), model.entries().end());
    std::shuffle(rest.begin(), rest.end(), random_);
    // rest is a copy, because each deletion takes an entry out of the model's set.
    for (const Entry& victim : rest) {
      ASSERT_NO_FATAL_FAILURE(Change(engine, ix, model, false, victim.key, victim.rec));
      if (Percent() < 10) {
        ASSERT_NO_FATAL_FAILURE(Query(engine, ix, model));
      }
    }
    // An emptied index must have no root page and no slot in use, and must still reopen and walk
    // as empty.
    EXPECT_EQ(ix.root, 0);
    EXPECT_EQ(engine.UsedSlots(ix), 0);
    ASSERT_NO_FATAL_FAILURE(reopen());
    engine.CloseIndex(ix);
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "KACCESS.ERR")) << ReadHostText(dir / "KACCESS.ERR");
  // Proves that the growth phase reached three levels, so that the later deletions really worked
  // on a tall tree.
  EXPECT_EQ(max_height, 3);
}

INSTANTIATE_TEST_SUITE_P(
    KeyLengths, Differential,
    ::testing::Values(Config{4, Duplicates::kRefused}, Config{4, Duplicates::kAllowed},
                      Config{15, Duplicates::kRefused}, Config{15, Duplicates::kAllowed},
                      Config{30, Duplicates::kRefused}, Config{30, Duplicates::kAllowed}),
    [](const auto& config) {
      // Gives names such as Key4Unique and Key30Duplicates, which must differ from each other and
      // hold only letters, digits or underscores.
      return "Key" + std::to_string(config.param.key_length) +
             (config.param.duplicates == Duplicates::kAllowed ? "Duplicates" : "Unique");
    });

}  // namespace
}  // namespace parta::cardfile::test
