// engine-bench: one card-file workload on this engine and on SQLite, in the
// same run, on files in the same directory, the two taking turns in batches
// of 250 operations so that both meet the same load of the machine. SQLite gets a table with a
// unique and a non-unique index, one transaction per change, synchronous=FULL and its journal
// beside the database, so both are as durable as a flush after every change. Prints one line per
// row:
//   ROW <name> ours=<seconds> sqlite=<seconds> ratio=<ours/sqlite>
// and the engine's page cache figures of each lookup row:
//   STAT <name> page_reads_per_lookup=<n> cache_hit_rate=<fraction>
// Usage: engine-bench [N ...]   (default: 1000 20000)
// Files go into a directory of its own under TMPDIR (or /tmp), removed at the
// end whatever happens. Exit code 0: done; 1: a workload stopped (a full disk
// is named as such); 2: bad arguments or no usable temporary directory.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "parta/cardfile/engine.h"
#include "parta/host.h"
#include "parta/session.h"

namespace {

namespace fs = std::filesystem;
using parta::cardfile::Engine;
using parta::cardfile::KeyIndex;
using parta::cardfile::RecordFile;

constexpr std::uint16_t kRecordSize = 337;
constexpr int kExitStopped = 1;
constexpr int kExitCannotRun = 2;

// The directory of the run in progress, removed on every way out.
fs::path g_dir;

void RemoveDir() {
  if (g_dir.empty()) return;
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  g_dir.clear();
}

[[noreturn]] void Stop(int code, const std::string& message) {
  std::fprintf(stderr, "engine-bench: %s\n", message.c_str());
  RemoveDir();
  std::exit(code);
}

// Why a write may have failed: nothing left on the disk of dir.
std::string DiskNote(const fs::path& dir) {
  std::error_code ec;
  const fs::space_info space = fs::space(dir, ec);
  if (ec) return "";
  if (space.available < (std::uintmax_t{1} << 20)) return " (the disk is full)";
  return " (" + std::to_string(space.available >> 20) + " MiB free)";
}

struct Card {
  std::string code;  // 4 characters, unique
  std::string name;  // 30 characters, one name for every five cards
  std::vector<std::uint8_t> record;
};

std::vector<Card> MakeCards(int n) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<Card> cards(static_cast<std::size_t>(n));
  std::mt19937 random(12345);
  std::vector<int> codes(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) codes[static_cast<std::size_t>(i)] = i * 7 + 3;
  std::shuffle(codes.begin(), codes.end(), random);
  for (int i = 0; i < n; ++i) {
    Card& c = cards[static_cast<std::size_t>(i)];
    for (int v = codes[static_cast<std::size_t>(i)], k = 0; k < 4; ++k, v /= 36)
      c.code.insert(c.code.begin(), kDigits[v % 36]);
    // Room for the longest number the format could give, not only the six
    // digits a card's number has.
    char name[48];
    std::snprintf(name, sizeof name, "SURNAME%06u%-17s",
                  static_cast<unsigned>(random() % (n / 5 + 1)), "IVAN");
    c.name.assign(name, 30);
    c.record.assign(kRecordSize, 0);
    c.record[4] = 4;
    std::copy(c.code.begin(), c.code.end(), c.record.begin() + 5);
    c.record[9] = 30;
    std::copy(c.name.begin(), c.name.end(), c.record.begin() + 10);
  }
  return cards;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The rows, in order.
struct Timings {
  double insert = 0, lookup_code = 0, lookup_name = 0, scan_code = 0, scan_name = 0, remove = 0;
};

// --- this engine ---------------------------------------------------------------

// The three files of a phone list, every change flushed as the program does.
class OurCards {
 public:
  explicit OurCards(const std::vector<Card>& cards)
      : cards_(cards), e_(kRecordSize), slot_(cards.size()) {
    e_.InitEngine();
    e_.MakeFile(data_, "CUSPR.DAT", kRecordSize);
    e_.MakeIndex(codes_, {"CUSPR.IXC", 4, parta::cardfile::Duplicates::kRefused});
    e_.MakeIndex(names_, {"CUSPR.IXN", 30, parta::cardfile::Duplicates::kAllowed});
  }
  ~OurCards() {
    if (closed_) return;
    closed_ = true;
    e_.CloseFile(data_);
    e_.CloseIndex(codes_);
    e_.CloseIndex(names_);
  }
  OurCards(const OurCards&) = delete;
  OurCards& operator=(const OurCards&) = delete;

  void Insert(std::size_t i) {
    e_.AddRec(data_, slot_[i], cards_[i].record);
    key_.bytes() = cards_[i].code;
    e_.AddKey(codes_, slot_[i], key_);
    key_.bytes() = cards_[i].name;
    e_.AddKey(names_, slot_[i], key_);
    FlushAll();
  }
  void Find(std::size_t i, bool by_code) {
    key_.bytes() = by_code ? cards_[i].code : cards_[i].name;
    e_.FindKey(by_code ? codes_ : names_, rec_, key_);
    if (!e_.ResultOK()) std::abort();
    e_.GetRec(data_, rec_, record_);
    checksum_ += record_[5];
  }
  long Scan(bool by_code) {
    KeyIndex& ix = by_code ? codes_ : names_;
    e_.RewindIndex(ix);
    long n = 0;
    for (e_.NextKey(ix, rec_, key_); e_.ResultOK(); e_.NextKey(ix, rec_, key_), ++n) {
      e_.GetRec(data_, rec_, record_);
      checksum_ += record_[5];
    }
    return n;
  }
  void Delete(std::size_t i) {
    key_.bytes() = cards_[i].code;
    e_.DeleteKey(codes_, rec_, key_);
    key_.bytes() = cards_[i].name;
    e_.DeleteKey(names_, rec_, key_);
    if (!e_.ResultOK()) std::abort();
    e_.DeleteRec(data_, rec_);
    FlushAll();
  }
  Engine& engine() { return e_; }
  long checksum() const { return checksum_; }

 private:
  void FlushAll() {
    e_.FlushFile(data_);
    e_.FlushIndex(codes_);
    e_.FlushIndex(names_);
  }

  const std::vector<Card>& cards_;
  Engine e_;
  RecordFile data_;
  KeyIndex codes_;
  KeyIndex names_;
  std::vector<std::int32_t> slot_;
  std::vector<std::uint8_t> record_ = std::vector<std::uint8_t>(kRecordSize);
  parta::Cp866Text key_;
  std::int32_t rec_ = 0;
  long checksum_ = 0;
  bool closed_ = false;
};

// --- SQLite ------------------------------------------------------------------

void Must(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    Stop(kExitStopped, std::string("sqlite ") + what + ": " + sqlite3_errmsg(db) +
                           (rc == SQLITE_FULL ? "" : DiskNote(g_dir)));
}

struct Statement {
  Statement(sqlite3* connection, const char* sql) : db(connection) {
    Must(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, sql);
  }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement& Text(int i, const std::string& s) {
    sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    return *this;
  }
  int Step() {
    const int rc = sqlite3_step(stmt);
    Must(rc, db, "step");
    return rc;
  }
  void Reset() { sqlite3_reset(stmt); }
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
};

// The same cards in SQLite: one transaction per change.
class SqliteCards {
 public:
  SqliteCards(const fs::path& dir, const std::vector<Card>& cards) : cards_(cards) {
    Must(sqlite3_open((dir / "cards.db").c_str(), &db_), db_, "open");
    Must(sqlite3_exec(db_,
                      "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;"
                      "CREATE TABLE cards(id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                      " name TEXT NOT NULL, body BLOB NOT NULL);"
                      "CREATE INDEX cards_name ON cards(name);",
                      nullptr, nullptr, nullptr),
         db_, "schema");
    insert_ =
        std::make_unique<Statement>(db_, "INSERT INTO cards(code, name, body) VALUES(?1, ?2, ?3)");
    by_code_ = std::make_unique<Statement>(db_, "SELECT body FROM cards WHERE code = ?1");
    by_name_ = std::make_unique<Statement>(
        db_, "SELECT body FROM cards WHERE name = ?1 ORDER BY id LIMIT 1");
    remove_ = std::make_unique<Statement>(db_, "DELETE FROM cards WHERE code = ?1");
  }
  ~SqliteCards() {
    insert_.reset();
    by_code_.reset();
    by_name_.reset();
    remove_.reset();
    sqlite3_close(db_);
  }
  SqliteCards(const SqliteCards&) = delete;
  SqliteCards& operator=(const SqliteCards&) = delete;

  void Insert(std::size_t i) {
    const Card& c = cards_[i];
    insert_->Text(1, c.code).Text(2, c.name);
    sqlite3_bind_blob(insert_->stmt, 3, c.record.data(), kRecordSize, SQLITE_STATIC);
    insert_->Step();
    insert_->Reset();
  }
  void Find(std::size_t i, bool by_code) {
    Statement& find = by_code ? *by_code_ : *by_name_;
    find.Text(1, by_code ? cards_[i].code : cards_[i].name);
    if (find.Step() != SQLITE_ROW) std::abort();
    checksum_ += static_cast<const std::uint8_t*>(sqlite3_column_blob(find.stmt, 0))[5];
    find.Reset();
  }
  long Scan(bool by_code) {
    Statement all(
        db_, by_code ? "SELECT body FROM cards INDEXED BY sqlite_autoindex_cards_1 ORDER BY code"
                     : "SELECT body FROM cards INDEXED BY cards_name ORDER BY name, id");
    long n = 0;
    while (all.Step() == SQLITE_ROW) {
      checksum_ += static_cast<const std::uint8_t*>(sqlite3_column_blob(all.stmt, 0))[5];
      ++n;
    }
    return n;
  }
  void Delete(std::size_t i) {
    remove_->Text(1, cards_[i].code).Step();
    remove_->Reset();
  }
  long checksum() const { return checksum_; }

 private:
  const std::vector<Card>& cards_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> insert_, by_code_, by_name_, remove_;
  long checksum_ = 0;
};

// --- the run -------------------------------------------------------------------

// Each phase runs in batches, ours and SQLite's taking turns, so that both
// meet the same load of the machine and its disk.
constexpr std::size_t kBatch = 250;

struct Run {
  const fs::path* dir = nullptr;
  const std::vector<Card>* cards = nullptr;
  const std::vector<std::size_t>* order = nullptr;
  Timings ours, lite;
  double reads_code = 0, hits_code = 0, reads_name = 0, hits_name = 0;
  bool finished = false;  // the workload came to its end (the fatal report ends it early)
};

Run* g_run = nullptr;

template <class OursOp, class LiteOp>
void TakeTurns(const std::vector<std::size_t>& sequence, double& ours_seconds, OursOp ours_op,
               double& lite_seconds, LiteOp lite_op) {
  for (std::size_t from = 0; from < sequence.size(); from += kBatch) {
    const std::size_t to = std::min(from + kBatch, sequence.size());
    ours_seconds += Seconds([&] {
      for (std::size_t k = from; k < to; ++k) ours_op(sequence[k]);
    });
    lite_seconds += Seconds([&] {
      for (std::size_t k = from; k < to; ++k) lite_op(sequence[k]);
    });
  }
}

void Workload() {
  Run& run = *g_run;
  const std::vector<Card>& cards = *run.cards;
  const std::vector<std::size_t>& order = *run.order;
  OurCards ours(cards);
  SqliteCards lite(*run.dir, cards);
  std::vector<std::size_t> in_turn(cards.size());
  for (std::size_t i = 0; i < in_turn.size(); ++i) in_turn[i] = i;

  TakeTurns(
      in_turn, run.ours.insert, [&](std::size_t i) { ours.Insert(i); }, run.lite.insert,
      [&](std::size_t i) { lite.Insert(i); });
  const auto lookups = [&](bool by_code, double& ours_s, double& lite_s, double& reads,
                           double& hits) {
    ours.engine().ResetStats();
    TakeTurns(
        order, ours_s, [&](std::size_t i) { ours.Find(i, by_code); }, lite_s,
        [&](std::size_t i) { lite.Find(i, by_code); });
    const auto& stats = ours.engine().Stats();
    reads = static_cast<double>(stats.page_reads) / static_cast<double>(cards.size());
    hits = static_cast<double>(stats.hits) / static_cast<double>(stats.fetches);
  };
  lookups(true, run.ours.lookup_code, run.lite.lookup_code, run.reads_code, run.hits_code);
  lookups(false, run.ours.lookup_name, run.lite.lookup_name, run.reads_name, run.hits_name);
  const auto scans = [&](bool by_code, double& ours_s, double& lite_s) {
    const auto n = static_cast<long>(cards.size());
    ours_s = Seconds([&] {
      if (ours.Scan(by_code) != n) std::abort();
    });
    lite_s = Seconds([&] {
      if (lite.Scan(by_code) != n) std::abort();
    });
  };
  scans(true, run.ours.scan_code, run.lite.scan_code);
  scans(false, run.ours.scan_name, run.lite.scan_name);
  TakeTurns(
      order, run.ours.remove, [&](std::size_t i) { ours.Delete(i); }, run.lite.remove,
      [&](std::size_t i) { lite.Delete(i); });
  if (ours.checksum() + lite.checksum() == 42) std::puts("");
  run.finished = true;
}

void RunBoth(Run& run) {
  const fs::path& dir = *run.dir;
  g_run = &run;
  parta::Session session(parta::Settings::headless(dir, ""), std::make_unique<parta::Host>());
  const parta::RunResult r = session.run({"engine-bench", "engine-bench", Workload});
  g_run = nullptr;
  std::error_code ec;
  if (fs::exists(dir / "KACCESS.ERR", ec)) {
    // The engine's fatal report: its error line says what failed.
    std::ifstream report(dir / "KACCESS.ERR");
    std::string line, error;
    while (std::getline(report, line))
      if (line.rfind("Error ", 0) == 0) error = line.substr(0, line.find('\r'));
    Stop(kExitStopped,
         "the engine stopped: " + (error.empty() ? "its report could not be written" : error) +
             DiskNote(dir));
  }
  if (!run.finished)  // the report itself could not be written
    Stop(kExitStopped, "the engine stopped without a report" + DiskNote(dir));
  if (r.exit_code != 0)
    Stop(kExitStopped,
         "the engine's run ended with code " + std::to_string(r.exit_code) + DiskNote(dir));
}

// A fresh directory for the run of size n under TMPDIR (or /tmp).
fs::path BenchDir(int n) {
  const char* tmpdir = std::getenv("TMPDIR");
  const fs::path base = tmpdir && *tmpdir ? fs::path(tmpdir) : fs::path("/tmp");
  std::error_code ec;
  if (!fs::is_directory(base, ec))
    Stop(kExitCannotRun, "no temporary directory " + base.string() + " (set TMPDIR to one)");
  g_dir = base / ("engine-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n));
  fs::remove_all(g_dir, ec);
  if (!fs::create_directory(g_dir, ec) || ec) {
    const fs::path failed = g_dir;
    g_dir.clear();
    Stop(kExitCannotRun, "cannot make " + failed.string() + ": " + ec.message());
  }
  return g_dir;
}

void Row(const std::string& name, double ours, double sqlite) {
  std::printf("ROW %s ours=%.4f sqlite=%.4f ratio=%.3f\n", name.c_str(), ours, sqlite,
              ours / sqlite);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 20000};
  for (int n : sizes) {
    if (n < 5 || n > 40000) {
      std::fprintf(stderr, "engine-bench: N must be 5..40000\n");
      return kExitCannotRun;
    }
    const fs::path dir = BenchDir(n);
    const std::vector<Card> cards = MakeCards(n);
    std::vector<std::size_t> order(cards.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(99));

    Run run;
    run.dir = &dir;
    run.cards = &cards;
    run.order = &order;
    RunBoth(run);
    RemoveDir();
    const Timings& ours = run.ours;
    const Timings& lite = run.lite;

    const std::string suffix = "_n" + std::to_string(n);
    Row("insert" + suffix, ours.insert, lite.insert);
    Row("lookup_code" + suffix, ours.lookup_code, lite.lookup_code);
    Row("lookup_name" + suffix, ours.lookup_name, lite.lookup_name);
    Row("scan_code" + suffix, ours.scan_code, lite.scan_code);
    Row("scan_name" + suffix, ours.scan_name, lite.scan_name);
    Row("delete" + suffix, ours.remove, lite.remove);
    std::printf("STAT lookup_code%s page_reads_per_lookup=%.2f cache_hit_rate=%.3f\n",
                suffix.c_str(), run.reads_code, run.hits_code);
    std::printf("STAT lookup_name%s page_reads_per_lookup=%.2f cache_hit_rate=%.3f\n",
                suffix.c_str(), run.reads_name, run.hits_name);
    std::fflush(stdout);
  }
  return 0;
}
