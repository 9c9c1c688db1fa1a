// The find dialog: a card looked up by its first key, or by the fields of
// the second, and the walk from it.
#include <optional>

#include "browse.h"
#include "field_editor.h"
#include "parta/cp866.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

const CardField& FieldOf(const CardDescription& card, int field) {
  return card.fields[static_cast<std::size_t>(field)];
}

// Gives nothing only on Esc. An empty first key leads on to the second key's fields, and
// by_primary tells Browse which index to walk.
std::optional<Found> FindDialog(CardFile& cf) {
  const CardDescription& card = cf.card;
  Engine& e = cf.engine;
  const KeySet ends = {kKeyEnter, kKeyEsc, kKeyF2};
  UseWindow(Area::kRecord);
  const CardField& pf = FieldOf(card, card.primary_field);
  std::string typed;
  for (;;) {
    if (EditField(typed, pf.width, pf.x, pf.y, ends) == kKeyEsc) return std::nullopt;
    if (typed.empty()) break;
    Cp866Text key = Cp866Text::FromBytes(typed);
    std::int32_t rec_no = 0;
    // With keys "0100" and "0200", typing "0150" is refused by the exact search, while SearchKey
    // goes on to "0200".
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
    const PressedKey key = EditField(text, f.width, f.x, f.y, ends);
    if (key == kKeyEsc) return std::nullopt;
    texts.push_back(text);
    // find_key must therefore accept fewer texts than there are find fields.
    if (key != kKeyEnter) break;  // F2 skips the fields after this one
  }
  Cp866Text key = Cp866Text::FromBytes(card.find_key(texts));
  std::int32_t rec_no = 0;
  e.SearchKey(cf.secondary, rec_no, key);
  // Past the last key, stepping back from the rewound position gives the last entry, which counts
  // on an index that is not empty.
  if (!e.ResultOK()) {
    e.RewindIndex(cf.secondary);
    e.PrevKey(cf.secondary, rec_no, key);
  }
  return Found{rec_no, false};
}

}  // namespace

void FindCommand(CardFile& cf) {
  const std::optional<Found> found = FindDialog(cf);
  // Browse steps on from the index position the search left, so no other lookup in that index may
  // come between.
  if (found) Browse(cf, *found);
}

}  // namespace parta::cardfile
