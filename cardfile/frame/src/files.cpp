// The three card files: opened at start (made when the data file is not
// there, mended as card_open.h says), flushed after every change, closed at
// exit.
#include <string>
#include <utility>
#include <vector>

#include "card_file.h"
#include "parta/cp866.h"

namespace parta::cardfile {

// Works from the opening's report alone and touches no file. Lines come in a fixed order: data
// file, indexes, then single records.
std::vector<Cp866Text> MendLines(const CardDescription& c, const CardOpening& o) {
  std::vector<Cp866Text> mends;
  if (o.chain.cut_bytes > 0)
    mends.push_back("Недописанная запись в конце файла "_cp + Cp866View::FromBytes(c.data_file) +
                    " удалена"_cp);
  if (o.chain.header_reset)
    mends.push_back("Заголовок файла "_cp + Cp866View::FromBytes(c.data_file) + " исправлен"_cp);
  if (o.chain.rebuilt)
    mends.push_back("Цепочка свободных записей файла "_cp + Cp866View::FromBytes(c.data_file) +
                    " построена заново"_cp);
  const std::pair<const IndexSpec&, IndexRepair> indexes[] = {{c.primary, o.primary},
                                                              {c.secondary, o.secondary}};
  // A rebuilt free chain forces both indexes to be rebuilt, so its line is followed by two index
  // lines.
  for (const auto& [index, state] : indexes)
    if (state != IndexRepair::kSound)
      mends.push_back("Индекс "_cp + Cp866View::FromBytes(index.name) +
                      " построен заново по файлу данных"_cp);
  const Cp866Text& title = c.fields[static_cast<std::size_t>(c.primary_field)].title;
  for (const RenamedRecord& r : o.renamed)
    mends.push_back("Запись "_cp + Cp866View::FromBytes(std::to_string(r.rec_no)) +
                    " была повтором, поле "_cp + title + ": \"" + Cp866View::FromBytes(r.new_text) +
                    "\"");
  // These records found no free key text; they stay in the data file, but a walk by the first key
  // does not reach them.
  for (const std::int32_t rec_no : o.unindexed)
    mends.push_back("Запись "_cp + Cp866View::FromBytes(std::to_string(rec_no)) +
                    " не попала в индекс "_cp + Cp866View::FromBytes(c.primary.name));
  return mends;
}

StartFiles OpenFiles(CardFile& cf) {
  const CardOpening o = OpenCardFiles(cf.card, cf.engine, cf.data, cf.primary, cf.secondary, true);
  // With make_missing true a missing data file is made, so kMissing cannot come back and in_use is
  // enough for the caller.
  return {o.outcome == CardOpening::Outcome::kInUse, MendLines(cf.card, o)};
}

// The search moves the first index's position, so a caller in the middle of a walk must save path
// and path_depth around it, as KeyInUseElsewhere does.
bool KeyInFirstIndex(CardFile& cf, std::string key) {
  std::int32_t rec_no = 0;
  Cp866Text found = Cp866Text::FromBytes(std::move(key));
  cf.engine.FindKey(cf.primary, rec_no, found);
  return cf.engine.ResultOK();
}

void CloseFiles(CardFile& cf) {
  cf.engine.CloseFile(cf.data);
  cf.engine.CloseIndex(cf.primary);
  cf.engine.CloseIndex(cf.secondary);
}

// The change and delete commands call this after their last engine step, once the record and its
// index entries agree again.
void FlushAll(CardFile& cf) {
  cf.engine.FlushFile(cf.data);
  cf.engine.FlushIndex(cf.primary);
  cf.engine.FlushIndex(cf.secondary);
}

}  // namespace parta::cardfile
