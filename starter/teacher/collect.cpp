/*
 * Copies the pupils' own lesson files into DEST, one folder a pupil and one folder a lesson inside
 * it, without overwriting what is there. collect_class walks the class list, reads each file (a
 * card file with its whole set) and hands the bytes to put, which finds a name and counts the
 * outcome in a Tally. The pupils' tallies are summed for the last line and the exit code. A second
 * run into the same DEST finds equal files and counts them as already there.
 */
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "classroom.h"
#include "hand_out_check.h"
#include "pupil_files.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// NAME.EXT, then NAME-2.EXT, NAME-3.EXT ...
std::string numbered(const std::string& name, int n) {
  // The number goes before the last dot: "A.B.TXT" with 2 becomes "A.B-2.TXT".
  if (n == 1) return name;
  const fs::path p(name);
  return p.stem().string() + "-" + std::to_string(n) + p.extension().string();
}

// Only A to Z change, whatever the locale; the bytes of other UTF-8 letters stay as they are.
std::string lower_ascii(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// The pupil's name as a folder name any file system takes; two pupils whose
// names come out alike (also in letter case) keep their folder's hash too.
std::vector<std::string> dest_folders(const std::vector<Pupil>& pupils) {
  std::vector<std::string> out;
  for (const Pupil& p : pupils) {
    std::string n;
    for (const char ch : p.name) {
      const auto u = static_cast<unsigned char>(ch);
      // The test uses the unsigned value, since UTF-8 bytes above 127 may be negative as char and
      // would then count as control characters. "Ann: 1/2." becomes "Ann_ 1_2" once the final dot
      // is stripped.
      n += u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos
               ? '_'
               : ch;
    }
    while (!n.empty() && (n.back() == ' ' || n.back() == '.')) n.pop_back();
    while (!n.empty() && (n.front() == ' ' || n.front() == '.')) n.erase(0, 1);
    // A name made only of spaces and dots ends up empty, so the pupil's folder name stands in. One
    // entry is pushed for each pupil, which keeps out[i] and pupils[i] together.
    out.push_back(n.empty() ? p.folder : n);
  }
  // The keys are taken before any suffix is added, so every one of the alike names gets its
  // suffix: "Ann" and "ann" both do, not just the second.
  std::vector<std::string> keys;
  for (const std::string& n : out) keys.push_back(lower_ascii(n));
  for (std::size_t i = 0; i < out.size(); ++i)
    if (std::count(keys.begin(), keys.end(), keys[i]) > 1) out[i] += " (" + pupils[i].folder + ")";
  return out;
}

// One Tally is kept a pupil and one for the class. The put function counts single files in the
// first three or in missed, while handed comes from work_count.
struct Tally {
  int copied = 0, renamed = 0, there = 0, missed = 0, handed = 0;
  void add(const Tally& t) {
    copied += t.copied, renamed += t.renamed, there += t.there, missed += t.missed;
    handed += t.handed;
  }
};

// Puts bytes into dir as name, or beside an unequal file of that name; the
// copy never has more rights than mode.
void put(const SafeDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes,
         mode_t mode, Tally& t, const ClassContext& c) {
  // Earlier numbered copies are compared too: if X holds other bytes and X-2 holds these, the file
  // counts as there and no X-3 is made. A target that cannot be read compares unequal, and the
  // next number is tried.
  for (int n = 1; n < 1000; ++n) {
    const std::string target = numbered(name, n);
    if (dir.stat(target).kind != SafeDir::Kind::Missing) {
      if (dir.read(target) == bytes) {
        ++t.there;
        return;
      }
      continue;
    }
    // The mask drops the execute, setuid, setgid and sticky bits of the pupil's file.
    if (dir.write_new(target, bytes, mode & 0666)) {
      ++(n == 1 ? t.copied : t.renamed);
      if (n > 1)
        std::fprintf(c.out, "  %s: там уже другой %s; сохранён как %s\n", dir.path().c_str(),
                     name.c_str(), target.c_str());
      return;
    }
    if (dir.stat(target).kind == SafeDir::Kind::Missing) break;  // a failure, not a race
  }
  // Reached when a write failed or when all 999 names were taken.
  ++t.missed;
  std::fprintf(c.err, "parta: collect: не записывается %s в %s\n", name.c_str(),
               dir.path().c_str());
}

}  // namespace

int collect_class(const ClassContext& c, const fs::path& dest) {
  const auto pupils = open_pupils(c, "collect");
  if (!pupils) return kToolCannotRun;
  const auto out = open_destination(c, dest, "collect");
  if (!out) return kToolCannotRun;
  const std::vector<std::string> names = dest_folders(c.pupils);
  Tally all;
  for (std::size_t i = 0; i < c.pupils.size(); ++i) {
    const Pupil& p = c.pupils[i];
    const PupilFolder folder = open_pupil_folder(*pupils, p);
    Tally t;
    if (!folder.problem.empty()) {
      std::fprintf(c.err, "parta: collect: %s: %s\n", p.name.c_str(), folder.problem.c_str());
      // Added straight to the class total, because the continue skips all.add(t). It counts as
      // one, however many files the folder holds.
      ++all.missed;
      continue;
    }
    std::vector<fs::path> links;
    const auto lessons = folder.dir ? pupil_own_files(*folder.dir, c.catalogue, c.shipped, &links)
                                    : std::vector<LessonFiles>{};
    say_links(c, "collect", links);
    // Each skipped link counts as missed, so a single one makes the exit code kToolPartly.
    t.missed += static_cast<int>(links.size());
    for (const LessonFiles& l : lessons) {
      t.handed += work_count(l.handed_out);
      // The handed-out files are counted first; after that a lesson without own files is left
      // before any folder is made for it in DEST.
      if (l.files.empty()) continue;
      const auto pupil_out = out->sub_made(names[i]);
      const auto to = pupil_out ? pupil_out->sub_made(l.lesson) : std::nullopt;
      if (!to) {
        t.missed += static_cast<int>(l.files.size());
        std::fprintf(c.err, "parta: collect: папка %s не создаётся\n",
                     (dest / names[i] / l.lesson).c_str());
        continue;
      }
      // Names already dealt with as part of a card set. When the loop comes to another member of
      // that set, it must not copy the set again.
      std::set<std::string> done;
      for (const std::string& name : l.files) {
        if (done.contains(name)) continue;
        // A card file's set goes whole, read at one moment between two changes.
        std::vector<std::string> set{name};
        const auto program = card_program_of(name);
        if (program) {
          set.clear();
          // Members are looked up under the name the folder really has, and absent ones are left
          // out, so the set may be shorter than the full one.
          for (const std::string& member : card_file_set(*program))
            if (const auto have = same_name_in(*l.folder, member)) set.push_back(*have);
        }
        for (const std::string& n : set) done.insert(n);
        const auto got = read_lesson_files(l, set);
        if (!got) {
          // The set is read as a whole or not at all, so each of its members counts as missed.
          t.missed += static_cast<int>(set.size());
          std::fprintf(c.err, "parta: collect: %s: %s занят или не читается; не скопирован\n",
                       p.name.c_str(), (l.dir / name).c_str());
          continue;
        }
        for (std::size_t k = 0; k < set.size(); ++k)
          put(*to, set[k], (*got)[k], l.folder->stat(set[k]).mode, t, c);
        // Only a complete set of three is turned into a CSV. It goes through put as well, so a CSV
        // that differs from an earlier one is saved beside it under a number.
        if (program && set.size() == 3) {
          Tally not_counted;  // the CSV is the tool's, not the pupil's work
          if (const CardSetCheck csv = card_set_csv(*program, set, *got); csv.problem.empty())
            put(*to, fs::path(set.front()).stem().string() + ".csv",
                std::vector<std::uint8_t>(csv.csv.begin(), csv.csv.end()), 0666, not_counted, c);
          else
            std::fprintf(c.err, "parta: collect: %s: %s не читается картотекой; без CSV\n",
                         p.name.c_str(), (l.dir / set.front()).c_str());
        }
      }
    }
    std::fprintf(c.out, "%s → %s: скопировано %d, под другим именем %d, уже было %d%s\n",
                 p.name.c_str(), names[i].c_str(), t.copied, t.renamed, t.there,
                 t.missed ? (", не скопировано " + std::to_string(t.missed)).c_str() : "");
    all.add(t);
  }
  std::fprintf(c.out,
               "Учеников: %zu; файлов скопировано %d, под другим именем %d, уже было %d, "
               "не скопировано %d; выданных учителем и не изменённых %d (не копируются); в %s\n",
               c.pupils.size(), all.copied, all.renamed, all.there, all.missed, all.handed,
               dest.c_str());
  return all.missed ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
