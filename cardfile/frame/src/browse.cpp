// The walk from a found card: forward and back in the index it was found
// by, and the record menu's commands.
#include "browse.h"

#include "screen.h"

namespace parta::cardfile {
namespace {

// Shows a found card and runs the record menu on it, pass after pass, until the user leaves or no
// record remains. Forward and back move the current record number along the index the card was
// found by.
enum RecordItem { kChangeItem, kDeleteItem, kForwardItem, kBackItem, kLeaveItem };

}  // namespace

void Browse(CardFile& cf, Found current) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  const CardTexts& t = card.texts;
  int item = kChangeItem;
  Record record = EmptyRecord(card);
  do {
    // Read again on each pass, because a step or a deletion may have changed the current record.
    e.GetRec(cf.data, current.rec_no, record);
    ShowFields(card, record);
    KeyIndex& ix = current.by_primary ? cf.primary : cf.secondary;
    Cp866Text key;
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
          // After the message the step is made once more, so the walk goes on past the end instead
          // of stopping there.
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

}  // namespace parta::cardfile
