// The change command of the walk: the shown record edited in place.
#include "browse.h"
#include "field_editor.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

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

}  // namespace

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
    if (EditRecord(card, record, 0, &typed) == kKeyEsc) {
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
    Cp866Text old_key = Cp866Text::FromBytes(before);
    e.DeleteKey(index, old_no, old_key);
    Cp866Text new_key = Cp866Text::FromBytes(std::move(now));
    e.AddKey(index, rec_no, new_key);
  };
  rekey(cf.primary, kept_primary, card.primary_key(record));
  rekey(cf.secondary, kept_secondary, card.secondary_key(record));
  FlushAll(cf);
}

}  // namespace parta::cardfile
