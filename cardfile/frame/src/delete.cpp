// The delete command of the walk: the shown record and its own entries go.
#include "browse.h"
#include "parta/cp866.h"
#include "screen.h"

namespace parta::cardfile {

bool DeleteCommand(CardFile& cf, Found& current, const Record& record) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  // The record shown goes, with its own entries only: in files edited outside
  // the programs the first index's entry for its key may name another record
  // (or none), and that entry must stay.
  const std::int32_t shown = current.rec_no;
  Cp866Text primary = Cp866Text::FromBytes(card.primary_key(record));
  std::int32_t rec_no = 0;
  Cp866Text found_key = primary;
  e.FindKey(cf.primary, rec_no, found_key);
  const bool own_entry = e.ResultOK() && rec_no == shown;
  if (own_entry) e.DeleteKey(cf.primary, rec_no, primary);
  Cp866Text secondary = Cp866Text::FromBytes(card.secondary_key(record));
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
  Cp866Text key = current.by_primary ? primary : secondary;
  e.SearchKey(ix, current.rec_no, key);
  if (!e.ResultOK()) {
    e.RewindIndex(ix);
    e.PrevKey(ix, current.rec_no, key);
  }
  return true;
}

}  // namespace parta::cardfile
