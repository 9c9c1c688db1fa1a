// The add command: records typed one after another until Esc.
#include "card_file.h"
#include "field_editor.h"
#include "parta/cardfile/validation.h"
#include "screen.h"

namespace parta::cardfile {

// Edits, checks and stores records in a loop that ends only with Esc in the record editor. A
// refused record goes back to the editor with its texts kept; an accepted one is written to the
// data file, entered in both indexes and flushed before the next begins.
void AddCommand(CardFile& cf) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  ShowKeyLegend();
  const KeyInUse in_use = [&cf](const std::string& key) { return KeyInFirstIndex(cf, key); };
  bool typed = false;
  const AskOnCloseWhileTyped ask(typed);
  for (;;) {
    Record record = EmptyRecord(card);
    typed = false;
    int start = 0;
    for (;;) {
      if (EditRecord(card, record, start, &typed) == kKeyEsc) {
        // Nothing is stored; no typed text stays in the bars.
        BlankFields(card);
        return;
      }
      const Verdict verdict = ValidateRecord(card, FieldTexts(card, record), in_use);
      if (verdict.ok()) break;
      ShowMessage(verdict.message, true, Area::kRecord);
      // Editing resumes at the field at fault, not at the first one.
      start = verdict.field;
    }
    std::int32_t rec_no = 0;
    // Comes first because it sets rec_no, which both index entries need.
    e.AddRec(cf.data, rec_no, record);
    Cp866Text primary = Cp866Text::FromBytes(card.primary_key(record));
    e.AddKey(cf.primary, rec_no, primary);
    Cp866Text secondary = Cp866Text::FromBytes(card.secondary_key(record));
    e.AddKey(cf.secondary, rec_no, secondary);
    FlushAll(cf);
    ShowCount(cf.Count());
    BlankFields(card);
  }
}

}  // namespace parta::cardfile
