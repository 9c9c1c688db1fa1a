// cardcheck DATAFILE RECORDSIZE INDEXFILE:KEYLENGTH:u|d ...
// Checks a card file's data file and index files (u: unique keys, d:
// duplicates allowed) and prints what it found, one line per problem.
// Exit code 0: all holds; 1: problems found; 2: bad arguments or a file that
// cannot be opened.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parta/cardfile/checker.h"
#include "parta/cp866.h"
#include "parta/host.h"
#include "parta/session.h"

namespace {

namespace fs = std::filesystem;
using parta::cardfile::CheckReport;
using parta::cardfile::IndexToCheck;

constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

// The whole text has to be a number: an empty text, "12x" or a value too large for int gives
// nullopt. "-5" passes, so callers check the range themselves.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each directory named becomes a drive of the checking run.
class DriveMap {
 public:
  // Files of one directory share a letter, and a new directory takes the next free one: the first
  // file named gives "C:\NAME", one from a second directory "D:\NAME". The key is the absolute
  // path as spelled, so symbolic links are not resolved to one letter.
  std::string DosName(const fs::path& host_file) {
    const fs::path dir = fs::absolute(host_file).parent_path();
    auto it = letters_.find(dir);
    if (it == letters_.end()) {
      it = letters_.emplace(dir, static_cast<char>('C' + letters_.size())).first;
    }
    return std::string(1, it->second) + ":\\" + parta::to_cp866(host_file.filename().string());
  }
  // Copies the letters given so far, so it has to run after the last DosName call. C exists by
  // then, because main names the data file first.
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

// RunCheck takes no arguments, so the job reaches it through this pointer. It is set only around
// session.run.
Job* g_job = nullptr;

void RunCheck() {
  g_job->report = parta::cardfile::CheckFiles(g_job->data_file, g_job->record_size, g_job->indexes);
}

int Usage(std::string_view why) {
  std::cerr << "cardcheck: " << why << "\n"
            << "usage: cardcheck DATAFILE RECORDSIZE INDEXFILE:KEYLENGTH:u|d ...\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage("too few arguments");
  Job job;
  DriveMap drives;
  job.data_file = drives.DosName(argv[1]);
  const auto size = Number(argv[2]);
  // The upper bound is the largest uint16_t, so the cast below loses nothing.
  if (!size || *size < 14 || *size > 65535) return Usage("RECORDSIZE must be 14..65535");
  job.record_size = static_cast<std::uint16_t>(*size);
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    // Splitting from the right lets the file name hold colons itself. In "a.ix:9:d" kind_at is 6
    // and length_at is 4, which leaves "9" between them. A colon at position 0 is sorted out
    // first, as kind_at - 1 would wrap round and search the whole text.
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
    ix.file = drives.DosName(arg.substr(0, length_at));
    ix.key_length = static_cast<std::uint8_t>(*key_length);
    ix.duplicates = kind == "d";
    job.indexes.push_back(std::move(ix));
  }
  // C to Z are 24 letters; a 25th directory would get a character past Z. The check has to come
  // before Apply hands the letters to the settings.
  if (drives.size() > 24) return Usage("too many directories");

  parta::Settings settings = parta::Settings::headless(fs::current_path(), "");
  drives.Apply(settings);
  parta::Session session(std::move(settings), std::make_unique<parta::Host>());
  g_job = &job;
  const parta::ProgramInfo program{"cardcheck", "cardcheck", RunCheck};
  const parta::RunResult run = session.run(program);
  g_job = nullptr;
  // A run that ended early may have left the report incomplete, so none of it is printed.
  if (run.exit_code != 0) {
    std::cerr << "cardcheck: the check ended with code " << run.exit_code << "\n";
    return kExitUsage;
  }

  for (const std::string& line : job.report.summary) std::cout << line << "\n";
  for (const std::string& line : job.report.problems) std::cout << line << "\n";
  // A file that could not be opened outranks the problems found: their lines are already printed,
  // but the exit code is 2 and no total follows.
  if (!job.report.all_opened) return kExitUsage;
  if (!job.report.problems.empty()) {
    std::cout << job.report.problems.size() << " problems found\n";
    return kExitProblems;
  }
  std::cout << "no problems found\n";
  return 0;
}
