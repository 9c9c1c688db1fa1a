// cardcsv export phones|countries DIR FILE.csv
// cardcsv import phones|countries DIR FILE.csv
// Export writes every live record of the program's data file in DIR, in the
// order of the first key, as UTF-8 CSV with a header row of the field names;
// it reads under shared locks and never writes the card files (damage it
// finds is reported for cardcheck --repair or the program's start to mend).
// Import adds the rows of FILE.csv (a header row naming the fields, in any
// order; fields it leaves out are empty) through the engine, each checked as
// the add command checks a new record; a refused row is reported with its
// line number and nothing of it is stored. The files are made when DIR has
// no data file, and repaired first as the program does at start when they
// need it; import holds them exclusively. Files a program has open are
// waited for a moment, then refused. Exit code 0: done; 1: some rows
// refused; 2: cannot run (files in use among the reasons).
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "card_csv.h"
#include "card_tools.h"

namespace {

namespace fs = std::filesystem;
using parta::cardfile::CardDescription;
using parta::cardfile::tools::CsvOutcome;

constexpr int kExitRefused = 1;
constexpr int kExitCannotRun = 2;

int Usage(std::string_view why) {
  std::cerr << "cardcsv: " << why << "\n"
            << "usage: cardcsv export phones|countries DIR FILE.csv\n"
            << "       cardcsv import phones|countries DIR FILE.csv\n";
  return kExitCannotRun;
}

int CannotRun(const std::string& why) {
  std::cerr << "cardcsv: " << why << "\n";
  return kExitCannotRun;
}

// Runs the work on the files in dir and reports what it did; an exit code,
// or -1 when it ran.
int RunOn(const fs::path& dir, const std::function<CsvOutcome()>& work, CsvOutcome& out) {
  const bool finished = parta::cardfile::tools::RunInDirectory(dir, [&] { out = work(); });
  for (const std::string& note : out.notes) std::cerr << "cardcsv: repaired: " << note << "\n";
  if (!finished) return CannotRun("the engine stopped on the files (see KACCESS.ERR there)");
  if (out.in_use) return CannotRun(parta::cardfile::tools::InUseLine(dir));
  if (!out.cannot_run.empty()) return CannotRun(out.cannot_run);
  return -1;
}

int Export(const CardDescription& card, const fs::path& dir, const fs::path& csv_file) {
  CsvOutcome out;
  if (const int code = RunOn(
          dir, [&] { return parta::cardfile::tools::ExportCsv(card); }, out);
      code >= 0)
    return code;
  for (const std::string& line : out.damage) std::cerr << "cardcsv: needs repair: " << line << "\n";
  if (!out.damage.empty())
    std::cerr << "cardcsv: every live record of the data file was exported; the files were left "
                 "as they are (the program's next start or cardcheck --repair mends them)\n";
  std::ofstream file(csv_file, std::ios::binary | std::ios::trunc);
  file << out.csv;
  file.close();
  if (!file) return CannotRun("cannot write " + csv_file.string());
  return 0;
}

int Import(const CardDescription& card, const fs::path& dir, const fs::path& csv_file) {
  std::ifstream file(csv_file, std::ios::binary);
  if (!file) return CannotRun("cannot read " + csv_file.string());
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  CsvOutcome out;
  if (const int code = RunOn(
          dir, [&] { return parta::cardfile::tools::ImportCsv(card, text); }, out);
      code >= 0)
    return code;
  for (const std::string& line : out.refused) std::cout << line << "\n";
  std::cout << out.added << " records added, " << out.refused.size() << " lines refused\n";
  return out.refused.empty() ? 0 : kExitRefused;
}

int Main(int argc, char** argv) {
  if (argc != 5) return Usage("four arguments are needed");
  const std::string command = argv[1];
  const CardDescription* card = parta::cardfile::tools::FindCard(argv[2]);
  if (!card) return Usage("the program is phones or countries");
  const fs::path dir = argv[3];
  const fs::path csv_file = argv[4];
  if (dir.empty() || !fs::is_directory(dir)) return Usage("not a directory: " + dir.string());
  if (csv_file.empty()) return Usage("no CSV file named");
  if (command == "export") return Export(*card, dir, csv_file);
  if (command == "import") return Import(*card, dir, csv_file);
  return Usage("the command is export or import");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const fs::filesystem_error& e) {
    std::cerr << "cardcsv: cannot resolve \"" << e.path1().string() << "\": " << e.code().message()
              << "\n";
  } catch (const std::exception& e) {
    std::cerr << "cardcsv: " << e.what() << "\n";
  }
  return kExitCannotRun;
}
