// The find dialog and the walk from the found card (forward, back) with its
// change and delete commands.
#include <optional>

#include "card_file.h"
#include "field_editor.h"
#include "parta/cp866.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

enum RecordItem { kChangeItem, kDeleteItem, kForwardItem, kBackItem, kLeaveItem };

struct Found {
  std::int32_t rec_no = 0;
  bool by_primary = true;  // browsed in the first index, else in the second
};

const CardField& FieldOf(const CardDescription& card, int field) {
  return card.fields[static_cast<std::size_t>(field)];
}

// The change command's look-up of a new primary key, which leaves the first
// index's current position as it was: the walk may be going through that index,
// and a refused key must not move it onto the record that holds the key.
bool KeyInUseElsewhere(CardFile& cf, const std::string& key) {
  const std::int32_t depth = cf.primary.path_depth;
  const auto path = cf.primary.path;
  const bool in_use = KeyInFirstIndex(cf, key);
  cf.primary.path_depth = depth;
  cf.primary.path = path;
  return in_use;
}

std::optional<Found> FindDialog(CardFile& cf) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  const CodeSet ends = {kCodeEnter, kCodeEsc, kCodeF2};
  UseWindow(Area::kRecord);
  const CardField& pf = FieldOf(card, card.primary_field);
  std::string typed;
  for (;;) {
    if (EditField(typed, pf.width, pf.x, pf.y, ends) == kCodeEsc) return std::nullopt;
    if (typed.empty()) break;
    std::string key = typed;
    std::int32_t rec_no = 0;
    if (card.exact_primary_search)
      e.FindKey(cf.primary, rec_no, key);
    else
      e.SearchKey(cf.primary, rec_no, key);
    if (e.ResultOK()) return Found{rec_no, true};
    ShowMessage(card.texts.not_found, false, Area::kRecord);
  }
  std::vector<std::string> texts;
  for (int field : card.find_fields) {
    const CardField& f = FieldOf(card, field);
    std::string text;
    const int code = EditField(text, f.width, f.x, f.y, ends);
    if (code == kCodeEsc) return std::nullopt;
    texts.push_back(text);
    if (code != kCodeEnter) break;  // F2 skips the fields after this one
  }
  std::string key = card.find_key(texts);
  std::int32_t rec_no = 0;
  e.SearchKey(cf.secondary, rec_no, key);
  if (!e.ResultOK()) {
    e.RewindIndex(cf.secondary);
    e.PrevKey(cf.secondary, rec_no, key);
  }
  return Found{rec_no, false};
}

void ChangeCommand(CardFile& cf, std::int32_t rec_no, Record& record) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  ShowKeyLegend();
  const Record kept = record;
  const std::string kept_primary = card.primary_key(kept);
  const std::string kept_secondary = card.secondary_key(kept);
  const CardField& pf = FieldOf(card, card.primary_field);
  bool typed = false;
  const AskOnCloseWhileTyped ask(typed);
  for (;;) {
    if (EditRecord(card, record, 0, &typed) == kCodeEsc) {
      record = kept;
      ShowFields(card, record);
      return;
    }
    if (card.primary_key(record) == kept_primary ||
        !KeyInUseElsewhere(cf, card.primary_key(record)))
      break;
    ShowMessage(card.texts.key_in_use, true, Area::kRecord);
    SetFieldText(record, pf, FieldText(kept, pf));
    ShowFields(card, record);
  }
  e.PutRec(cf.data, rec_no, record);
  // A changed key moves this record's own entry, and only that one.
  const auto rekey = [&](KeyIndex& index, const std::string& before, std::string now) {
    if (now == before) return;
    std::int32_t old_no = rec_no;
    std::string old_key = before;
    e.DeleteKey(index, old_no, old_key);
    e.AddKey(index, rec_no, now);
  };
  rekey(cf.primary, kept_primary, card.primary_key(record));
  rekey(cf.secondary, kept_secondary, card.secondary_key(record));
  FlushAll(cf);
}

// False when the walk ends: no record is left.
bool DeleteCommand(CardFile& cf, Found& current, const Record& record) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  // The record shown goes, with its own entries only: in files edited outside
  // the programs the first index's entry for its key may name another record
  // (or none), and that entry must stay.
  const std::int32_t shown = current.rec_no;
  std::string primary = card.primary_key(record);
  std::int32_t rec_no = 0;
  std::string found_key = primary;
  e.FindKey(cf.primary, rec_no, found_key);
  const bool own_entry = e.ResultOK() && rec_no == shown;
  if (own_entry) e.DeleteKey(cf.primary, rec_no, primary);
  std::string secondary = card.secondary_key(record);
  rec_no = shown;
  e.DeleteKey(cf.secondary, rec_no, secondary);
  if (!own_entry && !e.ResultOK()) return true;
  e.DeleteRec(cf.data, shown);
  FlushAll(cf);
  ShowCount(cf.Count());
  if (cf.Count() == 0) {
    ShowMessage("База данных пустая"_cp, false, Area::kRecord);
    return false;
  }
  // The record that now follows in the browsing index, or the last one.
  KeyIndex& ix = current.by_primary ? cf.primary : cf.secondary;
  std::string key = current.by_primary ? primary : secondary;
  e.SearchKey(ix, current.rec_no, key);
  if (!e.ResultOK()) {
    e.RewindIndex(ix);
    e.PrevKey(ix, current.rec_no, key);
  }
  return true;
}

void Browse(CardFile& cf, Found current) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  const CardTexts& t = card.texts;
  int item = kChangeItem;
  Record record = EmptyRecord(card);
  do {
    e.GetRec(cf.data, current.rec_no, record);
    ShowFields(card, record);
    KeyIndex& ix = current.by_primary ? cf.primary : cf.secondary;
    std::string key;
    switch (RunMenu(cf.record_menu, item)) {
      case kChangeItem:
        ChangeCommand(cf, current.rec_no, record);
        break;
      case kDeleteItem:
        if (!DeleteCommand(cf, current, record)) return;
        break;
      case kForwardItem:
        e.NextKey(ix, current.rec_no, key);
        if (!e.ResultOK()) {
          ShowMessage(current.by_primary ? t.last_primary : t.last_secondary, false, Area::kRecord);
          e.NextKey(ix, current.rec_no, key);
        }
        break;
      case kBackItem:
        e.PrevKey(ix, current.rec_no, key);
        if (!e.ResultOK()) {
          ShowMessage(current.by_primary ? t.first_primary : t.first_secondary, false,
                      Area::kRecord);
          e.PrevKey(ix, current.rec_no, key);
        }
        break;
      default:
        return;
    }
  } while (cf.Count() > 0);
}

}  // namespace

void FindCommand(CardFile& cf) {
  const std::optional<Found> found = FindDialog(cf);
  if (found) Browse(cf, *found);
}

}  // namespace parta::cardfile
