#include <algorithm>

#include "catalogue_entries.h"
#include "classroom.h"
#include "hand_out_check.h"
#include "lesson_names.h"
#include "parta/cp866.h"
#include "pupil_files.h"
#include "pupil_folder.h"
#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

std::string upper_ascii(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> s) { return {s.begin(), s.end()}; }

// "C:\GEOMETRY\WORK" -> GEOMETRY, WORK; nothing for other drives, groups or
// names that would climb out (as the first start reads the catalogue).
std::optional<std::vector<std::string>> parts_on_c(const std::string& path) {
  if (path.size() < 3 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':' || path[2] != '\\')
    return std::nullopt;
  std::vector<std::string> parts;
  std::string part;
  for (const char ch : path.substr(3) + "\\") {
    if (ch != '\\' && ch != '/') {
      part += ch;
      continue;
    }
    if (part == "." || part == "..") return std::nullopt;
    if (!part.empty()) parts.push_back(to_utf8(Cp866View::FromBytes(part)));
    part.clear();
  }
  if (parts.empty()) return std::nullopt;
  return parts;
}

// The first start's lay-out of a drive C (lay_out_drive_c), made by the
// tool through SafeDir and given to the pupil's folder's owner: INDEX.DAT
// when missing, every lesson folder, a lesson's shipped files as a set
// where none of them is there.
// A folder made or opened below parent; a link there is named in links.
std::optional<SafeDir> folder_in(const SafeDir& parent, const std::string& name, const Owner& owner,
                                 std::vector<fs::path>& links) {
  auto dir = parent.sub_made(name, &owner);
  if (!dir && parent.stat(name).kind == SafeDir::Kind::Link) links.push_back(parent.path() / name);
  return dir;
}

std::optional<SafeDir> lay_out(const SafeDir& pupil, const ClassContext& c, const Owner& owner,
                               std::vector<fs::path>& links) {
  auto drive = folder_in(pupil, "C", owner, links);
  if (!drive) return std::nullopt;
  if (drive->stat("INDEX.DAT").kind == SafeDir::Kind::Missing &&
      !drive->write_new("INDEX.DAT", bytes_of(c.catalogue), 0666, &owner))
    return std::nullopt;
  for (const CatalogueEntry& e : catalogue_entries(c.catalogue)) {
    const auto parts = parts_on_c(e.path);
    if (!parts) continue;
    // A lesson folder the pupil replaced by a link is left out.
    std::optional<SafeDir> dir = folder_in(*drive, parts->front(), owner, links);
    for (std::size_t i = 1; dir && i < parts->size(); ++i)
      dir = folder_in(*dir, (*parts)[i], owner, links);
    if (!dir) continue;
    const auto lesson = lesson_for_file(e.file);
    if (!lesson) continue;
    std::vector<const BundledFile*> set;
    bool any = false;
    for (const BundledFile& f : c.shipped) {
      if (f.lesson != *lesson) continue;
      any = any || same_name_in(*dir, std::string(f.name)).has_value();
      set.push_back(&f);
    }
    if (!any)
      for (const BundledFile* f : set)
        if (!dir->write_new(std::string(f->name), bytes_of(f->bytes), 0666, &owner))
          return std::nullopt;
  }
  return drive;
}

Owner owner_of(const SafeDir& dir) {
  const SafeDir::Entry e = dir.self();
  return {e.uid, e.gid, e.mode};
}

std::vector<std::uint8_t> text_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The lesson named by its name or its folder; none is said with the names
// there are.
const LessonFolder* find_lesson(const ClassContext& c, const std::vector<LessonFolder>& folders,
                                const std::string& lesson) {
  const auto folder = std::find_if(folders.begin(), folders.end(), [&](const LessonFolder& f) {
    return upper_ascii(f.lesson) == upper_ascii(lesson) ||
           upper_ascii(f.folder.string()) == upper_ascii(lesson);
  });
  if (folder != folders.end()) return &*folder;
  std::string names;
  for (const LessonFolder& f : folders) names += (names.empty() ? "" : ", ") + f.lesson;
  std::fprintf(c.err, "parta: hand-out: нет урока %s; уроки: %s\n", lesson.c_str(), names.c_str());
  return nullptr;
}

int refuse(const ClassContext& c, const std::string& name, const HandOutCheck& check) {
  std::fprintf(c.err, "parta: hand-out: %s не выдан: %s%s\n", name.c_str(), check.problem.c_str(),
               check.better_name.empty()
                   ? ""
                   : ("; подойдёт имя " + check.better_name + " (переименуйте файл)").c_str());
  return kToolCannotRun;
}

// The bytes of every file of the set beside file; none when one is missing.
std::optional<std::vector<std::vector<std::uint8_t>>> read_set(
    const ClassContext& c, const fs::path& file, const std::vector<std::string>& set) {
  const auto source = SafeDir::open_trusted(file.parent_path());
  std::vector<std::vector<std::uint8_t>> contents;
  for (const std::string& member : set) {
    const auto have = source ? same_name_in(*source, member) : std::nullopt;
    const auto bytes = have ? source->read(*have) : std::nullopt;
    if (!bytes) {
      std::fprintf(c.err, "parta: hand-out: нет файла %s%s\n",
                   (file.parent_path() / member).c_str(),
                   set.size() > 1 ? " (картотека выдаётся тремя файлами вместе)" : "");
      return std::nullopt;
    }
    contents.push_back(*bytes);
  }
  return contents;
}

// What is handed out and where, the same for every pupil.
struct HandOut {
  const LessonFolder& folder;
  std::string folder_name;
  std::vector<std::string> set;
  std::vector<std::vector<std::uint8_t>> contents;
};

enum class Given { kGiven, kFailed, kSkipped };

// The pupil's folder, made when the pupil has not started yet (with the
// pupil's name in it); none when it cannot be had.
std::optional<SafeDir> pupil_dir(const ClassContext& c, const SafeDir& pupils, const Owner& share,
                                 const Pupil& p, bool& problem_said) {
  PupilFolder pf = open_pupil_folder(pupils, p);
  if (!pf.problem.empty()) {
    std::fprintf(c.err, "parta: hand-out: %s: %s\n", p.name.c_str(), pf.problem.c_str());
    problem_said = true;
    return std::nullopt;
  }
  // A pupil who has not started yet finds the file on the first start.
  std::optional<SafeDir> dir = std::move(pf.dir);
  if (!dir) dir = pupils.sub_made(p.folder, &share);
  if (!dir || pf.started) return dir;
  const Owner owner = owner_of(*dir);
  if (!dir->write_new(kPupilNameFile, text_bytes(pupil_file_text(p)), 0666, &owner))
    return std::nullopt;
  return dir;
}

// True when a file of the set is there and is the pupil's own: neither a
// sample as shipped nor an earlier hand-out.
bool pupil_has_own(const ClassContext& c, const HandOut& h, const SafeDir& to,
                   const std::vector<HandedOut>& record,
                   std::vector<std::optional<std::string>>& there) {
  bool own = false;
  for (const std::string& member : h.set) {
    const auto have = same_name_in(to, member);
    there.push_back(have);
    if (!have) continue;
    const auto bytes = to.read(*have);
    own = own || !bytes ||
          !(is_shipped_as_shipped(*have, *bytes, h.folder.lesson, c.shipped) ||
            as_handed_out(record, h.folder_name, *have, *bytes));
  }
  return own;
}

// Writes the set into to and records it in the pupil's record of hand-outs;
// false when any write failed.
bool write_set(const HandOut& h, const SafeDir& dir, const SafeDir& to, const Owner& owner,
               std::vector<HandedOut>& record,
               const std::vector<std::optional<std::string>>& there) {
  bool ok = true;
  for (std::size_t i = 0; i < h.set.size(); ++i) {
    const std::string target = there[i] ? *there[i] : h.set[i];
    ok = (there[i] ? to.replace(target, h.contents[i], &owner)
                   : to.write_new(target, h.contents[i], 0666, &owner)) &&
         ok;
    std::erase_if(record, [&](const HandedOut& r) {
      return upper_ascii(r.folder) == upper_ascii(h.folder_name) &&
             upper_ascii(r.name) == upper_ascii(target);
    });
    record.push_back({h.folder_name, target, h.contents[i].size(), content_hash(h.contents[i])});
  }
  return dir.replace(kHandedOutFile, text_bytes(format_handed_out(record)), &owner) && ok;
}

Given give_to(const ClassContext& c, const HandOut& h, const SafeDir& pupils, const Owner& share,
              const Pupil& p) {
  bool problem_said = false;
  std::optional<SafeDir> dir = pupil_dir(c, pupils, share, p, problem_said);
  if (problem_said) return Given::kFailed;
  const Owner owner = dir ? owner_of(*dir) : share;
  std::vector<fs::path> links;
  if (dir && dir->stat(kHandedOutFile).kind == SafeDir::Kind::Link)
    links.push_back(dir->path() / kHandedOutFile);  // replaced by a record of its own
  const auto drive = dir ? lay_out(*dir, c, owner, links) : std::nullopt;
  const auto to = drive ? drive->sub(h.folder_name) : std::nullopt;
  say_links(c, "hand-out", links);
  if (!to) {
    std::fprintf(c.err, "parta: hand-out: %s: не записывается в %s\n", p.name.c_str(),
                 (pupils.path() / p.folder / "C" / h.folder_name).c_str());
    return Given::kFailed;
  }
  // A file of that name goes only where it is a sample as shipped or an
  // earlier hand-out, both never changed by the pupil.
  std::vector<HandedOut> record = read_handed_out(*dir);
  std::vector<std::optional<std::string>> there;
  if (pupil_has_own(c, h, *to, record, there)) return Given::kSkipped;
  if (write_set(h, *dir, *to, owner, record, there)) return Given::kGiven;
  std::fprintf(c.err, "parta: hand-out: %s: не записывается в %s\n", p.name.c_str(),
               to->path().c_str());
  return Given::kFailed;
}

}  // namespace

int hand_out(const ClassContext& c, const fs::path& file, const std::string& lesson) {
  const std::vector<LessonFolder> folders = lesson_folders(c.catalogue);
  const LessonFolder* folder = find_lesson(c, folders, lesson);
  if (!folder) return kToolCannotRun;
  const std::string name = file.filename().string();
  if (const HandOutCheck named = check_hand_out(folder->lesson, name, {}); !named.problem.empty())
    return refuse(c, name, named);

  // A card file goes with the other two of its set.
  std::vector<std::string> set{name};
  if (const auto program = card_program_of(name)) set = card_file_set(*program);
  auto contents = read_set(c, file, set);
  if (!contents) return kToolCannotRun;
  if (const HandOutCheck read = check_hand_out(folder->lesson, name, *contents);
      !read.problem.empty())
    return refuse(c, name, read);

  const auto pupils = open_pupils(c, "hand-out");
  if (!pupils) return kToolCannotRun;
  const Owner share = owner_of(*pupils);
  const HandOut h{*folder, folder->folder.string(), std::move(set), std::move(*contents)};
  int given = 0, failed = 0;
  std::vector<std::string> skipped;
  for (const Pupil& p : c.pupils) {
    switch (give_to(c, h, *pupils, share, p)) {
      case Given::kGiven:
        ++given;
        break;
      case Given::kFailed:
        ++failed;
        break;
      case Given::kSkipped:
        skipped.push_back(p.name);
        break;
    }
  }
  std::fprintf(c.out, "%s выдан ученикам: %d из %zu (%s, C:\\%s)\n", name.c_str(), given,
               c.pupils.size(), folder->title.c_str(), h.folder_name.c_str());
  if (!skipped.empty()) {
    std::fprintf(c.out, "пропущены, у них свой файл с этим именем:\n");
    for (const std::string& s : skipped) std::fprintf(c.out, "  %s\n", s.c_str());
  }
  return failed ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
