/*
 * Copies each pupil's own files into DEST/FOLDER/LESSON without overwriting what is there: an
 * equal file is left alone and an unequal one gets a numbered neighbour, so a repeated collection
 * adds only what changed. Files are read whole under shared locks before they are written, card
 * files as a set. Each pupil's counts are printed and added to the class total, which decides the
 * exit code.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "classroom.h"
#include "pupil_files.h"
#include "shared_read.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// NAME.EXT, then NAME-2.EXT, NAME-3.EXT ...
fs::path numbered(const fs::path& dir, const std::string& name, int n) {
  // For "CATS.GRE", 1 gives the name itself and 2 gives "CATS-2.GRE".
  if (n == 1) return dir / name;
  const fs::path p(name);
  return dir / (p.stem().string() + "-" + std::to_string(n) + p.extension().string());
}

// renamed counts new files kept under a number, there counts equal files already present, and
// missed counts files that could not be read or written.
struct Tally {
  int copied = 0, renamed = 0, there = 0, missed = 0;
};

// Puts bytes into dir as name, or beside an unequal file of that name.
void put(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes,
         Tally& t, const ClassContext& c) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path target = numbered(dir, name, n);
    std::error_code ec;
    if (fs::exists(target, ec)) {
      // Equality is tested for each numbered file too, so a changed file collected before as
      // NAME-2 is found and not copied again as NAME-3.
      if (bytes_of(target) == bytes) {
        ++t.there;
        return;
      }
      continue;
    }
    if (write_new_file_only(target, bytes)) {
      ++(n == 1 ? t.copied : t.renamed);
      if (n > 1)
        std::fprintf(c.out, "  %s: there is another %s; kept as %s\n", dir.c_str(), name.c_str(),
                     target.filename().c_str());
      return;
    }
    if (!fs::exists(target, ec)) break;  // not a race with another copy: a failure
  }
  ++t.missed;
  std::fprintf(c.err, "parta: cannot write %s into %s\n", name.c_str(), dir.c_str());
}

}  // namespace

int collect_class(const ClassContext& c, const fs::path& dest) {
  Tally all;
  for (const Pupil& p : c.pupils) {
    const fs::path dir = pupil_dir(c.data_dir, p);
    Tally t;
    if (fs::exists(dir / "C")) {
      for (const LessonFiles& l : pupil_own_files(dir, c.catalogue, c.shipped)) {
        if (l.files.empty()) continue;
        const fs::path to = dest / p.folder / l.lesson;
        fs::create_directories(to);
        std::set<std::string> done;
        for (const std::string& name : l.files) {
          // An earlier name's card set may have covered this file already.
          if (done.contains(name)) continue;
          // A card file's set is read at one moment, between two changes.
          std::vector<std::string> set{name};
          // Members missing from the folder or not the pupil's own are dropped, so the set may be
          // smaller than card_file_set's list.
          if (const auto program = card_program_of(name)) {
            set.clear();
            for (const std::string& member : card_file_set(*program))
              if (const auto have = same_name_in(l.dir, member);
                  have && std::find(l.files.begin(), l.files.end(), *have) != l.files.end())
                set.push_back(*have);
          }
          std::vector<fs::path> paths;
          // Names are marked done before the read, so a set that fails is counted once, with all
          // its members, and not tried again for the next one.
          for (const std::string& n : set) paths.push_back(l.dir / n), done.insert(n);
          const auto got = read_under_shared_locks(paths);
          if (!got) {
            t.missed += static_cast<int>(set.size());
            std::fprintf(c.err, "parta: %s: %s is in use or cannot be read; not copied\n",
                         p.name.c_str(), (l.dir / name).c_str());
            continue;
          }
          // got holds the contents in the order of paths, which is the order of set.
          for (std::size_t i = 0; i < set.size(); ++i) put(to, set[i], (*got)[i], t, c);
        }
      }
    }
    std::fprintf(c.out, "%s (%s): %d copied, %d under a numbered name, %d there already%s\n",
                 p.name.c_str(), p.folder.c_str(), t.copied, t.renamed, t.there,
                 t.missed ? (", " + std::to_string(t.missed) + " not copied").c_str() : "");
    all.copied += t.copied, all.renamed += t.renamed, all.there += t.there, all.missed += t.missed;
  }
  std::fprintf(c.out,
               "%zu pupils: %d files copied, %d under a numbered name, %d there already, "
               "%d not copied, into %s\n",
               c.pupils.size(), all.copied, all.renamed, all.there, all.missed, dest.c_str());
  return all.missed ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
