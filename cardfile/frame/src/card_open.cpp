#include "parta/cardfile/card_open.h"

#include <algorithm>

namespace parta::cardfile {
namespace {

// Three tries are plenty: a file made by another program between the look
// and the make is found in use on the next try.
constexpr int kOpenTries = 3;

void FlushAll(Engine& e, RecordFile& data, KeyIndex& primary, KeyIndex& secondary) {
  e.FlushFile(data);
  e.FlushIndex(primary);
  e.FlushIndex(secondary);
}

IndexRepair OpenIndex(Engine& e, RecordFile& data, KeyIndex& ix, const IndexSpec& index,
                      RecordKey key_of, bool rebuild, RebuildResult& result) {
  if (rebuild) {
    result = e.RebuildIndex(data, ix, index, key_of);
    return IndexRepair::kDamaged;
  }
  return e.OpenIndexRepairing(data, ix, index, key_of, &result);
}

// The field's text with a number at its end, cut so that it fits, whose key
// no record has: "0123" gives "0122", "0123"... and the first that is free.
bool FreeKeyText(const CardDescription& card, Engine& e, KeyIndex& primary, Record& record,
                 std::string& text) {
  const CardField& field = card.fields[static_cast<std::size_t>(card.primary_field)];
  const std::string old = FieldText(record, field);
  const auto width = static_cast<std::size_t>(field.width);
  for (int n = 2; n < 100000; ++n) {
    const std::string number = std::to_string(n);
    if (number.size() > width) break;
    text = old.substr(0, std::min(old.size(), width - number.size())) + number;
    SetFieldText(record, field, text);
    Cp866Text key = Cp866Text::FromBytes(card.primary_key(record));
    std::int32_t rec_no = 0;
    e.FindKey(primary, rec_no, key);
    if (!e.ResultOK() && !key.empty()) return true;
  }
  SetFieldText(record, field, old);
  return false;
}

// Gives each record the first index refused a free key of its own, or
// leaves it out when there is none.
void RenameRefused(const CardDescription& card, Engine& e, RecordFile& data, KeyIndex& primary,
                   KeyIndex& secondary, const std::vector<std::int32_t>& refused,
                   CardOpening& out) {
  const CardField& field = card.fields[static_cast<std::size_t>(card.primary_field)];
  for (const std::int32_t rec_no : refused) {
    Record record = EmptyRecord(card);
    e.GetRec(data, rec_no, record);
    const Record before = record;
    std::string text;
    if (!FreeKeyText(card, e, primary, record, text)) {
      out.unindexed.push_back(rec_no);
      continue;
    }
    e.PutRec(data, rec_no, record);
    Cp866Text key = Cp866Text::FromBytes(card.primary_key(record));
    e.AddKey(primary, rec_no, key);
    Cp866Text old_secondary = Cp866Text::FromBytes(card.secondary_key(before));
    Cp866Text new_secondary = Cp866Text::FromBytes(card.secondary_key(record));
    if (new_secondary != old_secondary) {
      std::int32_t no = rec_no;
      e.DeleteKey(secondary, no, old_secondary);
      e.AddKey(secondary, rec_no, new_secondary);
    }
    out.renamed.push_back({rec_no, FieldText(before, field), text});
  }
  if (!out.renamed.empty()) FlushAll(e, data, primary, secondary);
}

}  // namespace

CardOpening OpenCardFiles(const CardDescription& c, Engine& e, RecordFile& data, KeyIndex& primary,
                          KeyIndex& secondary, bool make_missing) {
  CardOpening out;
  // Opening and making are one step under the folder's lock: a second
  // program that comes while the first makes the files finds the lock, or
  // afterwards the files and their locks, and never makes them over.
  dos::DirectoryLock folder;
  if (folder.Lock(".") == dos::kSharingViolation) {
    out.outcome = CardOpening::Outcome::kInUse;
    return out;
  }
  for (int attempt = 0;; ++attempt) {
    out.chain = e.OpenFileRepairing(data, c.data_file, c.record_size);
    if (e.ResultOK()) break;
    if (e.EngineError() == kErrInUse || attempt + 1 == kOpenTries) {
      out.outcome = CardOpening::Outcome::kInUse;
      return out;
    }
    if (!make_missing) {
      out.outcome = CardOpening::Outcome::kMissing;
      return out;
    }
    e.MakeFile(data, c.data_file, c.record_size);
    // Made by another program meanwhile: open it (and find it in use).
    if (!e.ResultOK() && (e.EngineError() == kErrFileExists || e.EngineError() == kErrInUse))
      continue;
    e.MakeIndex(primary, c.primary);
    e.MakeIndex(secondary, c.secondary);
    FlushAll(e, data, primary, secondary);
    out.outcome = CardOpening::Outcome::kMade;
    return out;
  }
  // After a new chain an index may name slots that are free now.
  RebuildResult first, second;
  out.primary = OpenIndex(e, data, primary, c.primary, c.primary_key, out.chain.rebuilt, first);
  out.secondary =
      OpenIndex(e, data, secondary, c.secondary, c.secondary_key, out.chain.rebuilt, second);
  RenameRefused(c, e, data, primary, secondary, first.refused_records, out);
  return out;
}

}  // namespace parta::cardfile
