/*
 * Copies one file, or the three files of a card set, into one lesson folder of each pupil. Lesson,
 * file name and source files are checked first and the bytes are read into memory once, so a
 * refusal comes before any pupil's folder is touched. The loop then lays out each pupil's drive,
 * looks for clashing names in the folder and creates the files. A clash skips that pupil and is
 * reported, while a failed write is what turns the exit code to kToolPartly.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "classroom.h"
#include "first_start.h"
#include "pupil_files.h"
#include "pupil_folder.h"
#include "shared_read.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

std::string upper_ascii(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

// A name the lessons can open: up to 8 characters, a dot and up to 3, of
// Latin letters, digits and _ - (the Cyrillic of a DOS name is not asked for
// here: the lessons' own dialogs make those).
bool dos_name(const std::string& name) {
  const std::size_t dot = name.find('.');
  // Without a dot, find gives npos and substr takes the whole name as the base. The split is at
  // the first dot, so "A.B.C" leaves "B.C" as the extension and its second dot is refused below.
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  const auto fits = [](const std::string& part, std::size_t room) {
    return !part.empty() && part.size() <= room &&
           std::all_of(part.begin(), part.end(), [](char ch) {
             return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
           });
  };
  // A missing extension is accepted, but a dot with nothing after it is not: "STAR" passes,
  // "STAR." fails because fits refuses an empty part.
  return fits(base, 8) && (dot == std::string::npos || fits(ext, 3));
}

std::vector<std::uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int hand_out(const ClassContext& c, const fs::path& file, const std::string& lesson) {
  const std::vector<LessonFolder> folders = lesson_folders(c.catalogue);
  // The lesson may be given by its name or by its DOS folder, in either letter case of ASCII.
  const auto folder = std::find_if(folders.begin(), folders.end(), [&](const LessonFolder& f) {
    return upper_ascii(f.lesson) == upper_ascii(lesson) ||
           upper_ascii(f.folder.string()) == upper_ascii(lesson);
  });
  if (folder == folders.end()) {
    std::string names;
    for (const LessonFolder& f : folders) names += (names.empty() ? "" : ", ") + f.lesson;
    std::fprintf(c.err, "parta: hand-out: no lesson %s; the lessons are %s\n", lesson.c_str(),
                 names.c_str());
    return kToolCannotRun;
  }
  const std::string name = file.filename().string();
  if (!dos_name(name)) {
    std::fprintf(c.err,
                 "parta: hand-out: %s is no name the lessons can open: up to 8 Latin "
                 "letters or digits, a dot and up to 3\n",
                 name.c_str());
    return kToolCannotRun;
  }
  // A card file goes with the other two of its set.
  std::vector<std::string> set{name};
  // Naming one member is enough: CUSPR.DAT widens the set to the three files of the phones
  // program.
  if (const auto program = card_program_of(name)) set = card_file_set(*program);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> contents;
  for (const std::string& member : set) {
    const auto have = same_name_in(file.parent_path(), member);
    std::error_code ec;
    if (!have || !fs::is_regular_file(file.parent_path() / *have, ec)) {
      std::fprintf(c.err, "parta: hand-out: %s is not there%s\n",
                   (file.parent_path() / member).c_str(),
                   set.size() > 1 ? " (a card file goes with the other two of its set)" : "");
      return kToolCannotRun;
    }
    // Members of a card set are written under the card's upper-case names, however the source
    // spells them. A single file keeps the spelling it has on disk.
    contents.emplace_back(set.size() > 1 ? member : *have, bytes_of(file.parent_path() / *have));
  }

  int given = 0, failed = 0;
  std::vector<std::string> skipped;
  for (const Pupil& p : c.pupils) {
    const fs::path dir = pupil_dir(c.data_dir, p);
    // A pupil who has not started yet finds the file on the first start.
    if (!fs::exists(dir / kPupilNameFile)) {
      fs::create_directories(dir);
      std::ofstream(dir / kPupilNameFile, std::ios::binary) << p.name << "\n";
    }
    const fs::path to = lay_out_drive_c(dir, c.catalogue, c.shipped) / folder->folder;
    fs::create_directories(to);
    // One clashing member holds back the whole set, so a pupil's own card data never ends up
    // beside index files from another copy.
    const bool has = std::any_of(contents.begin(), contents.end(), [&](const auto& f) {
      return same_name_in(to, f.first).has_value();
    });
    if (has) {
      skipped.push_back(p.name);
      continue;
    }
    bool ok = true;
    // The write stands to the left of &&, so the remaining files are still tried after one has
    // failed, and ok stays false.
    for (const auto& [n, bytes] : contents) ok = write_new_file_only(to / n, bytes) && ok;
    if (ok) {
      ++given;
    } else {
      ++failed;
      std::fprintf(c.err, "parta: hand-out: cannot write into %s\n", to.c_str());
    }
  }
  std::fprintf(c.out, "%s handed out to %d of %zu pupils (%s)\n", name.c_str(), given,
               c.pupils.size(), folder->folder.c_str());
  if (!skipped.empty()) {
    std::fprintf(c.out, "skipped, they have a file of that name:\n");
    for (const std::string& s : skipped) std::fprintf(c.out, "  %s\n", s.c_str());
  }
  return failed ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
