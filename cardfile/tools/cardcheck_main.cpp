// cardcheck DATAFILE RECORDSIZE INDEXFILE:KEYLENGTH:u|d ...
// cardcheck [--repair] phones|countries DIR
// Checks a card file's data file and index files (u: unique keys, d:
// duplicates allowed) under shared locks and prints what it found, one line
// per problem. The
// second form checks the three files of the phone list or the country
// reference in DIR, each index entry also against its record's key, under
// shared locks; with --repair it first repairs them as the program does at
// start (card_open.h), holding them exclusively, and prints each repair.
// Files a program has open are waited for a moment, then refused. Exit code
// 0: all holds; 1: problems found; 2: bad arguments, files in use, or a file
// that cannot be opened or (with --repair) repaired.
#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "card_tools.h"
#include "parta/cardfile/checker.h"
#include "parta/cp866.h"
#include "parta/host.h"
#include "parta/session.h"

namespace {

namespace fs = std::filesystem;
using parta::cardfile::CardDescription;
using parta::cardfile::CheckFiles;
using parta::cardfile::CheckReport;
using parta::cardfile::Duplicates;
using parta::cardfile::IndexToCheck;

constexpr int kExitProblems = 1;
constexpr int kExitCannotRun = 2;

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each directory named becomes a drive of the checking run.
class DriveMap {
 public:
  // Empty when the name names no file.
  std::string DosName(const fs::path& host_file) {
    if (host_file.empty() || !host_file.has_filename()) return {};
    const fs::path dir = fs::absolute(host_file).parent_path();
    auto it = letters_.find(dir);
    if (it == letters_.end()) {
      it = letters_.emplace(dir, static_cast<char>('C' + letters_.size())).first;
    }
    return std::string(1, it->second) + ":\\" +
           parta::to_cp866(host_file.filename().string()).bytes();
  }
  void Apply(parta::Settings& settings) const {
    settings.drives.clear();
    for (const auto& [dir, letter] : letters_) settings.drives[letter] = dir;
    settings.current_drive = 'C';
  }
  std::size_t size() const { return letters_.size(); }

 private:
  std::map<fs::path, char> letters_;
};

struct Job {
  std::string data_file;
  std::uint16_t record_size = 0;
  std::vector<IndexToCheck> indexes;
  CheckReport report;
};

Job* g_job = nullptr;

bool g_in_use = false;

// Under shared locks, as the card form checks.
void RunCheck() {
  std::vector<std::string> files{g_job->data_file};
  for (const IndexToCheck& ix : g_job->indexes) files.push_back(ix.index.name);
  std::vector<parta::dos::File> held;
  g_in_use = !parta::cardfile::tools::LockShared(files, held);
  if (!g_in_use) g_job->report = CheckFiles(g_job->data_file, g_job->record_size, g_job->indexes);
}

int Usage(std::string_view why) {
  std::cerr << "cardcheck: " << why << "\n"
            << "usage: cardcheck DATAFILE RECORDSIZE INDEXFILE:KEYLENGTH:u|d ...\n"
            << "       cardcheck [--repair] phones|countries DIR\n";
  return kExitCannotRun;
}

int Print(const CheckReport& report) {
  for (const std::string& line : report.summary) std::cout << line << "\n";
  for (const std::string& line : report.problems) std::cout << line << "\n";
  if (!report.all_opened) return kExitCannotRun;
  if (report.problem_count > 0) {
    std::cout << report.problem_count << " problems found\n";
    return kExitProblems;
  }
  std::cout << "no problems found\n";
  return 0;
}

int CheckFileList(int argc, char** argv) {
  if (argc < 3) return Usage("too few arguments");
  Job job;
  DriveMap drives;
  job.data_file = drives.DosName(argv[1]);
  if (job.data_file.empty()) return Usage("no data file named");
  const auto size = Number(argv[2]);
  if (!size || *size < 14 || *size > 65535) return Usage("RECORDSIZE must be 14..65535");
  job.record_size = static_cast<std::uint16_t>(*size);
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto kind_at = arg.rfind(':');
    const auto length_at = kind_at == std::string::npos || kind_at == 0
                               ? std::string::npos
                               : arg.rfind(':', kind_at - 1);
    if (length_at == std::string::npos || length_at == 0)
      return Usage("index argument must be INDEXFILE:KEYLENGTH:u|d: " + arg);
    const std::string kind = arg.substr(kind_at + 1);
    const auto key_length =
        Number(std::string_view(arg).substr(length_at + 1, kind_at - length_at - 1));
    if (!key_length || *key_length < 1 || *key_length > parta::cardfile::kMaxKeyLen)
      return Usage("KEYLENGTH must be 1..30: " + arg);
    if (kind != "u" && kind != "d") return Usage("the index kind must be u or d: " + arg);
    IndexToCheck ix;
    ix.index.name = drives.DosName(arg.substr(0, length_at));
    if (ix.index.name.empty()) return Usage("no index file named: " + arg);
    ix.index.key_length = static_cast<std::uint8_t>(*key_length);
    ix.index.duplicates = kind == "d" ? Duplicates::kAllowed : Duplicates::kRefused;
    job.indexes.push_back(std::move(ix));
  }
  if (drives.size() > 24) return Usage("too many directories");

  parta::Settings settings = parta::Settings::headless(fs::current_path(), "");
  drives.Apply(settings);
  parta::Session session(std::move(settings), std::make_unique<parta::Host>());
  g_job = &job;
  const parta::ProgramInfo program{"cardcheck", "cardcheck", RunCheck};
  const parta::RunResult run = session.run(program);
  g_job = nullptr;
  if (run.exit_code != 0) {
    std::cerr << "cardcheck: the check ended with code " << run.exit_code << "\n";
    return kExitCannotRun;
  }
  if (g_in_use) {
    std::cerr << "cardcheck: the files are open in another program; try again when it has "
                 "ended\n";
    return kExitCannotRun;
  }
  return Print(job.report);
}

std::vector<IndexToCheck> IndexesOf(const CardDescription& card) {
  return {{card.primary, card.primary_key}, {card.secondary, card.secondary_key}};
}

int CheckCard(const CardDescription& card, const fs::path& dir, bool repair) {
  if (!fs::is_directory(dir)) return Usage("not a directory: " + dir.string());
  CheckReport report;
  std::vector<std::string> changes;
  std::string refusal;
  bool in_use = false;
  const bool finished = parta::cardfile::tools::RunInDirectory(dir, [&] {
    if (!repair) {
      // Under shared locks: no program changes the files while they are read.
      std::vector<parta::dos::File> held;
      in_use = !parta::cardfile::tools::LockShared(card, held);
      if (!in_use) report = CheckFiles(card.data_file, card.record_size, IndexesOf(card));
      return;
    }
    // What the engine would stop on at open cannot be repaired here either.
    const CheckReport data = CheckFiles(card.data_file, card.record_size, {});
    if (!data.all_opened || !data.unusable_files.empty()) {
      report = data;
      refusal = card.data_file + " cannot be repaired";
      return;
    }
    // The engine holds the files exclusively from the repair through the check.
    parta::cardfile::tools::OpenCard files(card);
    if (files.OpenRepairing(changes) == parta::cardfile::CardOpening::Outcome::kInUse) {
      in_use = true;
      return;
    }
    files.FlushAll();
    report = CheckFiles(card.data_file, card.record_size, IndexesOf(card));
    files.CloseAll();
  });
  for (const std::string& line : changes) std::cout << "repaired: " << line << "\n";
  if (!finished) {
    std::cerr << "cardcheck: the engine stopped on the files in " << dir.string()
              << " (see KACCESS.ERR there)\n";
    return kExitCannotRun;
  }
  if (in_use) {
    std::cerr << "cardcheck: " << parta::cardfile::tools::InUseLine(dir) << "\n";
    return kExitCannotRun;
  }
  if (!refusal.empty()) {
    Print(report);
    std::cerr << "cardcheck: " << refusal << "\n";
    return kExitCannotRun;
  }
  if (repair && changes.empty()) std::cout << "nothing to repair\n";
  return Print(report);
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool repair = !args.empty() && args[0] == "--repair";
  if (repair) args.erase(args.begin());
  if (!args.empty()) {
    if (const CardDescription* card = parta::cardfile::tools::FindCard(args[0])) {
      if (args.size() != 2) return Usage("name the directory of the files");
      if (args[1].empty()) return Usage("empty directory name");
      return CheckCard(*card, args[1], repair);
    }
  }
  if (repair) return Usage("--repair needs phones or countries and a directory");
  return CheckFileList(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const fs::filesystem_error& e) {
    // A vanished current directory or a name the host cannot resolve.
    std::cerr << "cardcheck: cannot resolve \"" << e.path1().string()
              << "\": " << e.code().message() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "cardcheck: " << e.what() << "\n";
  }
  return kExitCannotRun;
}
