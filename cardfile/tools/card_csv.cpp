/*
 * Turns a card file into CSV text and CSV text into new cards. The export holds shared locks,
 * reads the data file slot by slot and sorts the live records by their first key, so a damaged
 * index costs it no record. The import settles the CSV syntax and the header row before it opens
 * the card files, which may mend them. It then takes the rows one at a time: a row is converted to
 * CP866, validated against the cards already stored, and either added with both its keys or listed
 * as refused.
 */
#include "card_csv.h"

#include <algorithm>
#include <cstdint>

#include "card_tools.h"
#include "csv_text.h"
#include "parta/cardfile/checker.h"
#include "parta/cardfile/validation.h"
#include "parta/cp866.h"
#include "parta/dos.h"

namespace parta::cardfile::tools {
namespace {

// Opens the files in the current directory as the program does. An empty
// result: they are open; otherwise why they cannot be used.
std::string OpenFiles(OpenCard& files, std::vector<std::string>& notes, bool& in_use) {
  const CardDescription& card = files.card;
  {
    // Under the folder's lock, as files are made only under it: a data file
    // another program is making is never taken for a damaged one.
    dos::DirectoryLock folder;
    if (!LockFolder(folder)) {
      in_use = true;
      return "in use";
    }
    // A missing data file is no error here and goes on to OpenRepairing. The empty index list
    // keeps the check to the data file, so a damaged index does not stop the import at this point.
    if (dos::Exists(Cp866View::FromBytes(card.data_file))) {
      // What the engine would stop on at open is left as it is.
      const CheckReport check = CheckFiles(card.data_file, card.record_size, {});
      if (!check.all_opened || !check.unusable_files.empty())
        return check.problems.empty() ? card.data_file + " cannot be used" : check.problems.front();
    }
  }
  in_use = files.OpenRepairing(notes, true) == CardOpening::Outcome::kInUse;
  return in_use ? "in use" : "";
}

// A live record as the export writes it.
struct LiveRecord {
  std::string key;  // the first key, cut as the index cuts it
  std::int32_t rec_no = 0;
  Record bytes;
};

std::vector<std::string> HeaderRow(const CardDescription& card) {
  std::vector<std::string> titles;
  for (const auto& field : card.fields) titles.push_back(to_utf8(field.title));
  return titles;
}

// The CP866 texts of a row by field, or the message refusing it.
struct RowTexts {
  std::vector<std::string> texts;
  std::string refusal;  // UTF-8
};

RowTexts Texts(const CardDescription& card, const std::vector<int>& field_of_column,
               const std::vector<std::string>& fields) {
  RowTexts row;
  // One text per field of the card, not per column: a field the header row leaves out stays empty
  // and goes to validation that way.
  row.texts.assign(card.fields.size(), {});
  if (fields.size() != field_of_column.size()) {
    row.refusal = std::to_string(fields.size()) + " fields, the header row has " +
                  std::to_string(field_of_column.size());
    return row;
  }
  for (std::size_t column = 0; column < fields.size(); ++column) {
    const auto field = static_cast<std::size_t>(field_of_column[column]);
    const std::string text = to_cp866(fields[column]).bytes();
    // Converting back must give the same text; otherwise a changed character would be stored
    // without a word.
    if (to_utf8(Cp866View::FromBytes(text)) != fields[column]) {  // a character CP866 does not have
      row.refusal = "Недопустимый знак в поле \"" + to_utf8(card.fields[field].title) + "\"";
      return row;
    }
    row.texts[field] = text;
  }
  return row;
}

}  // namespace

CsvOutcome ExportCsv(const CardDescription& card) {
  CsvOutcome out;
  if (!dos::Exists(Cp866View::FromBytes(card.data_file))) {
    out.cannot_run = "there is no " + card.data_file;
    return out;
  }
  // Lives until the function returns, so the locks cover both the check and the reading below.
  std::vector<dos::File> held;
  if (!LockShared(card, held)) {
    out.in_use = true;
    return out;
  }
  const std::vector<IndexToCheck> indexes = {{card.primary, card.primary_key},
                                             {card.secondary, card.secondary_key}};
  const CheckReport check = CheckFiles(card.data_file, card.record_size, indexes);
  const auto& unusable = check.unusable_files;
  // Only an unusable data file ends the export. Other problems, such as those of an index, are
  // passed on in damage beside the CSV.
  if (std::find(unusable.begin(), unusable.end(), card.data_file) != unusable.end()) {
    out.cannot_run =
        check.problems.empty() ? card.data_file + " cannot be used" : check.problems.front();
    return out;
  }
  out.damage = check.problems;

  // The data file itself, not the index: an index may leave out a record.
  dos::File data;
  std::int64_t length = 0;
  if (data.Open(Cp866View::FromBytes(card.data_file), dos::Access::Read) != 0 ||
      data.Size(length) != 0) {
    out.cannot_run = "cannot read " + card.data_file;
    return out;
  }
  std::vector<LiveRecord> live;
  // The division drops a partial last record: with 337-byte records, 1448 bytes give 4 slots and
  // the loop reads 1 to 3. Slot 0 is the file's header.
  const std::int64_t slots = length / card.record_size;
  Record record = EmptyRecord(card);
  for (std::int64_t slot = 1; slot < slots; ++slot) {
    std::size_t got = 0;
    if (data.Seek(slot * card.record_size) != 0 ||
        data.Read(record.data(), record.size(), got) != 0 || got != record.size()) {
      out.cannot_run = "cannot read " + card.data_file + " at record " + std::to_string(slot);
      return out;
    }
    // A status other than 0 marks a freed slot.
    if (GetInt32(record.data() + kStatusOffset) != 0) continue;
    std::string key = card.primary_key(record);
    if (key.size() > card.primary.key_length) key.resize(card.primary.key_length);
    live.push_back({std::move(key), static_cast<std::int32_t>(slot), record});
  }
  // std::string compares bytes as unsigned values, as the index does.
  std::sort(live.begin(), live.end(), [](const LiveRecord& a, const LiveRecord& b) {
    // Keys that are equal, or differ only past key_length, fall back to slot order, so the output
    // order is always determined.
    return a.key != b.key ? a.key < b.key : a.rec_no < b.rec_no;
  });
  out.csv = CsvLine(HeaderRow(card));
  for (const LiveRecord& r : live) {
    std::vector<std::string> row;
    for (const std::string& text : FieldTexts(card, r.bytes))
      row.push_back(to_utf8(Cp866View::FromBytes(text)));
    out.csv += CsvLine(row);
  }
  return out;
}

CsvOutcome ImportCsv(const CardDescription& card, std::string_view text) {
  CsvOutcome out;
  const CsvText csv = ParseCsv(text);
  if (!csv.error.empty()) {
    out.cannot_run = "line " + std::to_string(csv.error_line) + ": not CSV: " + csv.error;
    return out;
  }
  if (csv.rows.empty()) {
    out.cannot_run = "no header row";
    return out;
  }
  const std::vector<std::string> titles = HeaderRow(card);
  std::vector<int> field_of_column;
  for (const std::string& name : csv.rows.front().fields) {
    // Titles must match exactly, but columns may come in any order and some may be missing.
    const auto it = std::find(titles.begin(), titles.end(), name);
    if (it == titles.end()) {
      out.cannot_run = "the header row names no field \"" + name + "\"";
      return out;
    }
    const int field = static_cast<int>(it - titles.begin());
    // Two columns for one field would let the later one overwrite the earlier in Texts.
    if (std::find(field_of_column.begin(), field_of_column.end(), field) != field_of_column.end()) {
      out.cannot_run = "the header row names \"" + name + "\" twice";
      return out;
    }
    field_of_column.push_back(field);
  }

  OpenCard files(card);
  out.cannot_run = OpenFiles(files, out.notes, out.in_use);
  if (!out.cannot_run.empty()) return out;
  Engine& e = files.engine;
  // Looks in the live index, which already holds the rows added earlier in this run, so a code
  // repeated within the CSV is found as well.
  const auto key_in_use = [&](const std::string& key) {
    Cp866Text k = Cp866Text::FromBytes(key);
    std::int32_t rec = 0;
    e.FindKey(files.primary, rec, k);
    return e.ResultOK();
  };
  // Row 0 is the header. A refused row does not undo or stop the others, so an import can be
  // partial.
  for (std::size_t i = 1; i < csv.rows.size(); ++i) {
    const CsvRow& csv_row = csv.rows[i];
    RowTexts row = Texts(card, field_of_column, csv_row.fields);
    if (row.refusal.empty()) {
      const Verdict verdict = ValidateRecord(card, row.texts, key_in_use);
      if (!verdict.ok()) row.refusal = to_utf8(verdict.message);
    }
    if (!row.refusal.empty()) {
      out.refused.push_back("line " + std::to_string(csv_row.line) + ": " + row.refusal);
      continue;
    }
    const Record record = MakeRecord(card, row.texts);
    std::int32_t rec = 0;
    // AddRec comes first because it sets rec, the slot number that both index entries must carry.
    e.AddRec(files.data, rec, record);
    Cp866Text key = Cp866Text::FromBytes(card.primary_key(record));
    e.AddKey(files.primary, rec, key);
    key = Cp866Text::FromBytes(card.secondary_key(record));
    e.AddKey(files.secondary, rec, key);
    // Flushed row by row, before the row is counted, so added never runs ahead of what was handed
    // over for writing.
    files.FlushAll();
    ++out.added;
  }
  files.CloseAll();
  return out;
}

}  // namespace parta::cardfile::tools
