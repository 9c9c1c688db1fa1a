// The three card files: opened at start (made when the data file is not
// there, mended when the data file's chain of free slots is broken or an index
// is missing, damaged or out of step with the data file), flushed after every
// change, closed at exit.
#include <string>
#include <vector>

#include "card_file.h"
#include "parta/cp866.h"

namespace parta::cardfile {
namespace {

struct IndexRole {
  KeyIndex& ix;
  const CardIndex& index;
  RecordKey key_of;
};

}  // namespace

std::vector<Cp866Text> OpenFiles(CardFile& cf) {
  Engine& e = cf.engine;
  const CardDescription& c = cf.card;
  const ChainRepair chain = e.OpenFileRepairing(cf.data, c.data_file, c.record_size);
  if (!e.ResultOK()) {
    e.MakeFile(cf.data, c.data_file, c.record_size);
    e.MakeIndex(cf.primary, c.primary.file, c.primary.key_length, c.primary.duplicates);
    e.MakeIndex(cf.secondary, c.secondary.file, c.secondary.key_length, c.secondary.duplicates);
    FlushAll(cf);
    return {};
  }
  std::vector<Cp866Text> mends;
  if (chain.rebuilt)
    mends.push_back("Цепочка свободных записей файла "_cp + Cp866View::FromBytes(c.data_file) +
                    " построена заново"_cp);
  const IndexRole roles[] = {{cf.primary, c.primary, c.primary_key},
                             {cf.secondary, c.secondary, c.secondary_key}};
  for (const IndexRole& r : roles) {
    const CardIndex& s = r.index;
    // After a new chain an index may name slots that are free now.
    bool rebuilt = chain.rebuilt;
    if (rebuilt)
      e.RebuildIndex(cf.data, r.ix, s.file, s.key_length, s.duplicates, r.key_of);
    else
      rebuilt = e.OpenIndexRepairing(cf.data, r.ix, s.file, s.key_length, s.duplicates, r.key_of) !=
                IndexRepair::kSound;
    if (rebuilt)
      mends.push_back("Индекс "_cp + Cp866View::FromBytes(s.file) +
                      " построен заново по файлу данных"_cp);
  }
  return mends;
}

bool KeyInFirstIndex(CardFile& cf, std::string key) {
  std::int32_t rec_no = 0;
  cf.engine.FindKey(cf.primary, rec_no, key);
  return cf.engine.ResultOK();
}

void CloseFiles(CardFile& cf) {
  cf.engine.CloseFile(cf.data);
  cf.engine.CloseIndex(cf.primary);
  cf.engine.CloseIndex(cf.secondary);
}

void FlushAll(CardFile& cf) {
  cf.engine.FlushFile(cf.data);
  cf.engine.FlushIndex(cf.primary);
  cf.engine.FlushIndex(cf.secondary);
}

}  // namespace parta::cardfile
