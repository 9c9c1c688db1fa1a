// cardcsv export phones|countries DIR FILE.csv
// cardcsv import phones|countries DIR FILE.csv
// Export writes every live record of the program's files in DIR, in the order
// of the first index, as UTF-8 CSV with a header row of the field names.
// Import adds the rows of FILE.csv (a header row naming the fields, in any
// order; fields it leaves out are empty) through the engine, each checked as
// the add command checks a new record; a refused row is reported with its
// line number and nothing of it is stored. The files are made when DIR has
// no data file, and repaired first as the program does at start when they
// need it. Exit code 0: done; 1: some rows refused; 2: cannot run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "card_tools.h"
#include "csv_text.h"
#include "parta/cardfile/checker.h"
#include "parta/cardfile/validation.h"
#include "parta/cp866.h"
#include "parta/dos.h"

namespace {

namespace fs = std::filesystem;
using parta::to_cp866;
using parta::to_utf8;
using parta::cardfile::CardDescription;
using parta::cardfile::tools::CsvLine;
using parta::cardfile::tools::OpenCard;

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

// Opens the files in the run's current directory as the program does. An
// empty result: they are open; otherwise why they cannot be used.
std::string OpenFiles(OpenCard& files, bool make_missing) {
  const CardDescription& card = files.card;
  if (!parta::dos::Exists(card.data_file)) {
    if (!make_missing) return "there is no " + card.data_file;
    files.Make();
    return {};
  }
  // What the engine would stop on at open is left as it is.
  const auto check = parta::cardfile::CheckFiles(card.data_file, card.record_size, {});
  if (!check.all_opened || !check.unusable_files.empty())
    return check.problems.empty() ? card.data_file + " cannot be used" : check.problems.front();
  std::vector<std::string> changes;
  files.OpenRepairing(changes);
  for (const std::string& line : changes) std::cerr << "cardcsv: repaired: " << line << "\n";
  return {};
}

std::vector<std::string> HeaderRow(const CardDescription& card) {
  std::vector<std::string> titles;
  for (const auto& field : card.fields) titles.push_back(to_utf8(field.title));
  return titles;
}

int Export(const CardDescription& card, const fs::path& dir, const fs::path& csv_file) {
  std::string csv = CsvLine(HeaderRow(card));
  std::string refusal;
  const bool finished = parta::cardfile::tools::RunInDirectory(dir, [&] {
    OpenCard files(card);
    refusal = OpenFiles(files, false);
    if (!refusal.empty()) return;
    auto& e = files.engine;
    std::vector<std::uint8_t> record(card.record_size);
    std::int32_t rec = 0;
    std::string key;
    e.RewindIndex(files.primary);
    for (e.NextKey(files.primary, rec, key); e.ResultOK(); e.NextKey(files.primary, rec, key)) {
      e.GetRec(files.data, rec, record);
      std::vector<std::string> row;
      for (const std::string& text : parta::cardfile::FieldTexts(card, record))
        row.push_back(to_utf8(text));
      csv += CsvLine(row);
    }
    files.CloseAll();
  });
  if (!finished) return CannotRun("the engine stopped on the files (see KACCESS.ERR there)");
  if (!refusal.empty()) return CannotRun(refusal);
  std::ofstream out(csv_file, std::ios::binary | std::ios::trunc);
  out << csv;
  out.close();
  if (!out) return CannotRun("cannot write " + csv_file.string());
  return 0;
}

// The CP866 texts of a row by field, or the message refusing it.
struct RowTexts {
  std::vector<std::string> texts;
  std::string refusal;  // UTF-8
};

RowTexts Texts(const CardDescription& card, const std::vector<int>& field_of_column,
               const std::vector<std::string>& fields) {
  RowTexts row;
  row.texts.assign(card.fields.size(), {});
  if (fields.size() != field_of_column.size()) {
    row.refusal = std::to_string(fields.size()) + " fields, the header row has " +
                  std::to_string(field_of_column.size());
    return row;
  }
  for (std::size_t column = 0; column < fields.size(); ++column) {
    const auto field = static_cast<std::size_t>(field_of_column[column]);
    const std::string text = to_cp866(fields[column]);
    if (to_utf8(text) != fields[column]) {  // a character CP866 does not have
      row.refusal = "Недопустимый знак в поле \"" + to_utf8(card.fields[field].title) + "\"";
      return row;
    }
    row.texts[field] = text;
  }
  return row;
}

int Import(const CardDescription& card, const fs::path& dir, const fs::path& csv_file) {
  std::ifstream in(csv_file, std::ios::binary);
  if (!in) return CannotRun("cannot read " + csv_file.string());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto csv = parta::cardfile::tools::ParseCsv(text);
  if (!csv.error.empty())
    return CannotRun(csv_file.string() + ": line " + std::to_string(csv.error_line) +
                     ": not CSV: " + csv.error);
  if (csv.rows.empty()) return CannotRun(csv_file.string() + ": no header row");

  const std::vector<std::string> titles = HeaderRow(card);
  std::vector<int> field_of_column;
  for (const std::string& name : csv.rows.front().fields) {
    const auto it = std::find(titles.begin(), titles.end(), name);
    if (it == titles.end()) return CannotRun("the header row names no field \"" + name + "\"");
    const int field = static_cast<int>(it - titles.begin());
    if (std::find(field_of_column.begin(), field_of_column.end(), field) != field_of_column.end())
      return CannotRun("the header row names \"" + name + "\" twice");
    field_of_column.push_back(field);
  }

  std::string refusal;
  int added = 0;
  int refused = 0;
  const bool finished = parta::cardfile::tools::RunInDirectory(dir, [&] {
    OpenCard files(card);
    refusal = OpenFiles(files, true);
    if (!refusal.empty()) return;
    auto& e = files.engine;
    const auto key_in_use = [&](const std::string& key) {
      std::string k = key;
      std::int32_t rec = 0;
      e.FindKey(files.primary, rec, k);
      return e.ResultOK();
    };
    for (std::size_t i = 1; i < csv.rows.size(); ++i) {
      const auto& csv_row = csv.rows[i];
      RowTexts row = Texts(card, field_of_column, csv_row.fields);
      if (row.refusal.empty()) {
        const auto verdict = parta::cardfile::ValidateRecord(card, row.texts, key_in_use);
        if (!verdict.ok()) row.refusal = to_utf8(verdict.message);
      }
      if (!row.refusal.empty()) {
        std::cout << "line " << csv_row.line << ": " << row.refusal << "\n";
        ++refused;
        continue;
      }
      const auto record = parta::cardfile::MakeRecord(card, row.texts);
      std::int32_t rec = 0;
      e.AddRec(files.data, rec, record);
      std::string key = card.primary_key(record);
      e.AddKey(files.primary, rec, key);
      key = card.secondary_key(record);
      e.AddKey(files.secondary, rec, key);
      files.FlushAll();
      ++added;
    }
    files.CloseAll();
  });
  if (!finished) return CannotRun("the engine stopped on the files (see KACCESS.ERR there)");
  if (!refusal.empty()) return CannotRun(refusal);
  std::cout << added << " records added, " << refused << " lines refused\n";
  return refused > 0 ? kExitRefused : 0;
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
