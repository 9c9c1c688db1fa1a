// engine-bench: one card-file workload on this engine and on SQLite, in the
// same run, on files in the same directory. SQLite gets a table with a unique
// and a non-unique index, one transaction per change, synchronous=FULL and its
// journal beside the database, so both are as durable as a flush after every
// change. Prints one line per row:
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
    char name[32];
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
  double reads_code = 0, hits_code = 0, reads_name = 0, hits_name = 0;
};

// --- this engine, inside a headless program run ---------------------------

const std::vector<Card>* g_cards = nullptr;
const std::vector<std::size_t>* g_order = nullptr;
Timings* g_ours = nullptr;
bool g_finished = false;  // the workload came to its end (the fatal report ends it early)

void OurWorkload() {
  const std::vector<Card>& cards = *g_cards;
  Timings& t = *g_ours;
  Engine e(kRecordSize);
  e.InitEngine();
  RecordFile data;
  KeyIndex codes;
  KeyIndex names;
  e.MakeFile(data, "CUSPR.DAT", kRecordSize);
  e.MakeIndex(codes, "CUSPR.IXC", 4, false);
  e.MakeIndex(names, "CUSPR.IXN", 30, true);
  std::vector<std::int32_t> slot(cards.size());
  std::vector<std::uint8_t> record(kRecordSize);
  std::string key;
  std::int32_t rec = 0;
  long checksum = 0;

  t.insert = Seconds([&] {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      e.AddRec(data, slot[i], cards[i].record);
      key = cards[i].code;
      e.AddKey(codes, slot[i], key);
      key = cards[i].name;
      e.AddKey(names, slot[i], key);
      e.FlushFile(data);
      e.FlushIndex(codes);
      e.FlushIndex(names);
    }
  });
  auto lookups = [&](KeyIndex& ix, bool by_code, double& reads, double& hits) {
    e.ResetStats();
    const double s = Seconds([&] {
      for (std::size_t i : *g_order) {
        key = by_code ? cards[i].code : cards[i].name;
        e.FindKey(ix, rec, key);
        if (!e.ResultOK()) std::abort();
        e.GetRec(data, rec, record);
        checksum += record[5];
      }
    });
    reads = static_cast<double>(e.Stats().page_reads) / static_cast<double>(cards.size());
    hits = static_cast<double>(e.Stats().hits) / static_cast<double>(e.Stats().fetches);
    return s;
  };
  t.lookup_code = lookups(codes, true, t.reads_code, t.hits_code);
  t.lookup_name = lookups(names, false, t.reads_name, t.hits_name);
  auto scan = [&](KeyIndex& ix) {
    return Seconds([&] {
      e.RewindIndex(ix);
      long n = 0;
      for (e.NextKey(ix, rec, key); e.ResultOK(); e.NextKey(ix, rec, key), ++n) {
        e.GetRec(data, rec, record);
        checksum += record[5];
      }
      if (n != static_cast<long>(cards.size())) std::abort();
    });
  };
  t.scan_code = scan(codes);
  t.scan_name = scan(names);
  t.remove = Seconds([&] {
    for (std::size_t i : *g_order) {
      key = cards[i].code;
      e.DeleteKey(codes, rec, key);
      key = cards[i].name;
      e.DeleteKey(names, rec, key);
      if (!e.ResultOK()) std::abort();
      e.DeleteRec(data, rec);
      e.FlushFile(data);
      e.FlushIndex(codes);
      e.FlushIndex(names);
    }
  });
  e.CloseFile(data);
  e.CloseIndex(codes);
  e.CloseIndex(names);
  if (checksum == 42) std::puts("");
  g_finished = true;
}

Timings RunOurs(const fs::path& dir, const std::vector<Card>& cards,
                const std::vector<std::size_t>& order) {
  Timings t;
  g_cards = &cards;
  g_order = &order;
  g_ours = &t;
  g_finished = false;
  parta::Session session(parta::Settings::headless(dir, ""), std::make_unique<parta::Host>());
  const parta::RunResult r = session.run({"engine-bench", "engine-bench", OurWorkload});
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
  if (!g_finished)  // the report itself could not be written
    Stop(kExitStopped, "the engine stopped without a report" + DiskNote(dir));
  if (r.exit_code != 0)
    Stop(kExitStopped,
         "the engine's run ended with code " + std::to_string(r.exit_code) + DiskNote(dir));
  return t;
}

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

Timings RunSqlite(const fs::path& dir, const std::vector<Card>& cards,
                  const std::vector<std::size_t>& order) {
  Timings t;
  sqlite3* db = nullptr;
  Must(sqlite3_open((dir / "cards.db").c_str(), &db), db, "open");
  Must(sqlite3_exec(db,
                    "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;"
                    "CREATE TABLE cards(id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                    " name TEXT NOT NULL, body BLOB NOT NULL);"
                    "CREATE INDEX cards_name ON cards(name);",
                    nullptr, nullptr, nullptr),
       db, "schema");
  long checksum = 0;
  {
    Statement insert(db, "INSERT INTO cards(code, name, body) VALUES(?1, ?2, ?3)");
    t.insert = Seconds([&] {
      for (const Card& c : cards) {
        insert.Text(1, c.code).Text(2, c.name);
        sqlite3_bind_blob(insert.stmt, 3, c.record.data(), kRecordSize, SQLITE_STATIC);
        insert.Step();
        insert.Reset();
      }
    });
  }
  auto lookups = [&](const char* sql, bool by_code) {
    Statement find(db, sql);
    return Seconds([&] {
      for (std::size_t i : order) {
        find.Text(1, by_code ? cards[i].code : cards[i].name);
        if (find.Step() != SQLITE_ROW) std::abort();
        checksum += static_cast<const std::uint8_t*>(sqlite3_column_blob(find.stmt, 0))[5];
        find.Reset();
      }
    });
  };
  t.lookup_code = lookups("SELECT body FROM cards WHERE code = ?1", true);
  t.lookup_name = lookups("SELECT body FROM cards WHERE name = ?1 ORDER BY id LIMIT 1", false);
  auto scan = [&](const char* sql) {
    Statement all(db, sql);
    return Seconds([&] {
      long n = 0;
      while (all.Step() == SQLITE_ROW) {
        checksum += static_cast<const std::uint8_t*>(sqlite3_column_blob(all.stmt, 0))[5];
        ++n;
      }
      if (n != static_cast<long>(cards.size())) std::abort();
    });
  };
  t.scan_code = scan("SELECT body FROM cards INDEXED BY sqlite_autoindex_cards_1 ORDER BY code");
  t.scan_name = scan("SELECT body FROM cards INDEXED BY cards_name ORDER BY name, id");
  {
    Statement remove(db, "DELETE FROM cards WHERE code = ?1");
    t.remove = Seconds([&] {
      for (std::size_t i : order) {
        remove.Text(1, cards[i].code).Step();
        remove.Reset();
      }
    });
  }
  sqlite3_close(db);
  if (checksum == 42) std::puts("");
  return t;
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

    const Timings ours = RunOurs(dir, cards, order);
    const Timings lite = RunSqlite(dir, cards, order);
    RemoveDir();

    const std::string suffix = "_n" + std::to_string(n);
    Row("insert" + suffix, ours.insert, lite.insert);
    Row("lookup_code" + suffix, ours.lookup_code, lite.lookup_code);
    Row("lookup_name" + suffix, ours.lookup_name, lite.lookup_name);
    Row("scan_code" + suffix, ours.scan_code, lite.scan_code);
    Row("scan_name" + suffix, ours.scan_name, lite.scan_name);
    Row("delete" + suffix, ours.remove, lite.remove);
    std::printf("STAT lookup_code%s page_reads_per_lookup=%.2f cache_hit_rate=%.3f\n",
                suffix.c_str(), ours.reads_code, ours.hits_code);
    std::printf("STAT lookup_name%s page_reads_per_lookup=%.2f cache_hit_rate=%.3f\n",
                suffix.c_str(), ours.reads_name, ours.hits_name);
    std::fflush(stdout);
  }
  return 0;
}
