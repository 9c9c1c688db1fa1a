// The three card files: opened at start (made when the data file is not
// there, mended when an index is missing or damaged), flushed after every
// change, closed at exit.
#include <string>
#include <vector>

#include "card_file.h"
#include "parta/cardfile/checker.h"
#include "parta/cp866.h"

namespace parta::cardfile {
namespace {

struct IndexRole {
  KeyIndex& ix;
  const IndexSpec& spec;
  RecordKey key_of;
};

bool ProblemOf(const std::string& problem, const std::string& file) {
  return problem.compare(0, file.size() + 2, file + ": ") == 0;
}

}  // namespace

std::vector<std::string> OpenFiles(CardFile& cf) {
  Engine& e = cf.engine;
  const CardDescription& c = cf.card;
  e.OpenFile(cf.data, c.data_file, c.record_size);
  if (!e.ResultOK()) {
    e.MakeFile(cf.data, c.data_file, c.record_size);
    e.MakeIndex(cf.primary, c.primary.file, c.primary.key_length, c.primary.duplicates);
    e.MakeIndex(cf.secondary, c.secondary.file, c.secondary.key_length, c.secondary.duplicates);
    FlushAll(cf);
    return {};
  }
  const IndexRole roles[] = {{cf.primary, c.primary, c.primary_key},
                             {cf.secondary, c.secondary, c.secondary_key}};
  // The data file opened as a sound record file of this size. An index is
  // taken as it is only when it agrees with it entry for entry: a page the
  // engine would refuse, a tree too deep or an index that misses records
  // (a change cut short before the index reached the disk) is built again.
  std::vector<IndexToCheck> to_check;
  for (const IndexRole& r : roles)
    to_check.push_back({r.spec.file, r.spec.key_length, r.spec.duplicates, r.key_of});
  const CheckReport report = CheckFiles(c.data_file, c.record_size, to_check);
  std::vector<std::string> mends;
  for (const IndexRole& r : roles) {
    bool sound = true;
    for (const std::string& problem : report.problems)
      if (ProblemOf(problem, r.spec.file)) sound = false;
    if (sound) {
      e.OpenIndex(r.ix, r.spec.file, r.spec.key_length, r.spec.duplicates);
      if (e.ResultOK()) continue;
    }
    e.RebuildIndex(cf.data, r.ix, r.spec.file, r.spec.key_length, r.spec.duplicates, r.key_of);
    mends.push_back("Индекс "_cp + r.spec.file + " построен заново по файлу данных"_cp);
  }
  return mends;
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
