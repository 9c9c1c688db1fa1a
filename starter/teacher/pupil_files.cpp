/*
 * Sorts the files in a pupil's folder into the pupil's own work and files still as the teacher
 * handed them out, leaving out unchanged shipped files. open_pupil_folder settles which folder
 * belongs to the pupil; pupil_own_files then takes the lesson folders from a catalogue, reads each
 * file through SafeDir and compares its bytes with the hand-out record and the shipped files.
 * parse_handed_out and format_handed_out are the two directions of that record's text. Names in
 * the record, the shipped list and the card sets are compared through upper_ascii, so the case of
 * A to Z makes no difference.
 */
#include "pupil_files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "card_tools.h"
#include "catalogue_entries.h"
#include "catalogue_format.h"
#include "folder_lock.h"
#include "lesson_names.h"
#include "parta/cardfile/card.h"
#include "parta/cp866.h"
#include "pupil_folder.h"
#include "shared_read.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Changes only a to z, so UTF-8 text passes through intact: its multi-byte characters have no
// bytes in that range.
std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "C:\GEOMETRY" -> GEOMETRY; only folders of drive C right below its root.
std::optional<fs::path> folder_on_c(const std::string& path) {
  if (path.size() < 4 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':' || path[2] != '\\')
    return std::nullopt;
  std::string rest = path.substr(3);
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  if (rest.empty() || rest == "." || rest == ".." || rest.find('\\') != std::string::npos ||
      rest.find('/') != std::string::npos)
    return std::nullopt;
  return fs::path(to_utf8(Cp866View::FromBytes(rest)));
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// card_program_of names a program only when its set holds this file, so the set is not empty and
// front() is the data file.
bool is_card_index(const std::string& name) {
  const auto program = card_program_of(name);
  return program && upper_ascii(name) != card_file_set(*program).front();
}

}  // namespace

std::vector<LessonFolder> lesson_folders(std::span<const std::uint8_t> catalogue) {
  std::vector<LessonFolder> out;
  std::set<std::string> seen;
  for (const CatalogueEntry& e : catalogue_entries(catalogue)) {
    const auto folder = folder_on_c(e.path);
    // The first entry for a folder wins: C:\painter after C:\PAINTER is dropped, so the same files
    // are not listed twice.
    if (!folder || !seen.insert(upper_ascii(folder->string())).second) continue;
    const auto lesson = lesson_for_file(e.file);
    out.push_back({lesson ? std::string(*lesson) : lower_ascii(folder->string()),
                   trimmed(to_utf8(Cp866View::FromBytes(e.title))), *folder});
  }
  return out;
}

bool is_shipped_as_shipped(const std::string& name, std::span<const std::uint8_t> bytes,
                           const std::string& lesson, std::span<const BundledFile> shipped) {
  for (const BundledFile& b : shipped) {
    if (b.lesson != lesson || upper_ascii(std::string(b.name)) != upper_ascii(name)) continue;
    // The first shipped file with this lesson and name decides. Lengths are compared too, so a
    // file cut short or added to counts as changed.
    return std::equal(bytes.begin(), bytes.end(), b.bytes.begin(), b.bytes.end());
  }
  return false;
}

std::uint64_t content_hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // The product wraps modulo 2^64. Hashes are stored in the pupils' records, so other constants or
  // another order of steps would make files already handed out look changed.
  for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

std::vector<HandedOut> parse_handed_out(std::string_view text) {
  std::vector<HandedOut> out;
  while (!text.empty()) {
    // The last line may lack its line break: substr then takes all that is left, and text becomes
    // empty, which ends the loop.
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::vector<std::string_view> f;
    // Each tab closes a field and the remainder is the last one, so three tabs make four fields.
    // Empty fields are kept: a further tab at the end makes a fifth, and the line is skipped.
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;)
      f.push_back(line.substr(0, tab)), line.remove_prefix(tab + 1);
    f.push_back(line);
    if (f.size() != 4 || f[0].empty() || f[1].empty() || f[3].size() != 16) continue;
    HandedOut h{std::string(f[0]), std::string(f[1])};
    // Each number must fill its whole field: a size of 12x stops before the end and one beyond 64
    // bits reports an error, so both lines are skipped.
    const auto [size_end, size_err] = std::from_chars(f[2].begin(), f[2].end(), h.size);
    const auto [hash_end, hash_err] = std::from_chars(f[3].begin(), f[3].end(), h.hash, 16);
    if (size_err != std::errc{} || size_end != f[2].end() || hash_err != std::errc{} ||
        hash_end != f[3].end())
      continue;
    // Dropping the earlier record leaves at most one for a file, which lets as_handed_out stop at
    // its first match.
    std::erase_if(out, [&](const HandedOut& o) {
      return upper_ascii(o.folder) == upper_ascii(h.folder) &&
             upper_ascii(o.name) == upper_ascii(h.name);
    });
    out.push_back(std::move(h));
  }
  return out;
}

std::string format_handed_out(const std::vector<HandedOut>& record) {
  std::string out;
  for (const HandedOut& h : record) {
    // Sixteen digits and the terminating zero. The padding matters, since parse_handed_out takes a
    // hash only at full width: 0xab is written as 00000000000000ab.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h.hash));
    // Fields are written as they stand, so folder and name must hold no tab or line break if the
    // line is to parse again.
    out += h.folder + "\t" + h.name + "\t" + std::to_string(h.size) + "\t" + hash + "\n";
  }
  return out;
}

std::vector<HandedOut> read_handed_out(const SafeDir& pupil) {
  const auto bytes = pupil.read(kHandedOutFile);
  if (!bytes) return {};
  return parse_handed_out(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool as_handed_out(const std::vector<HandedOut>& record, const std::string& folder,
                   const std::string& name, std::span<const std::uint8_t> bytes) {
  // The size is compared first, so the hash is worked out only for a file of the recorded length.
  for (const HandedOut& h : record)
    if (upper_ascii(h.folder) == upper_ascii(folder) && upper_ascii(h.name) == upper_ascii(name))
      return h.size == bytes.size() && h.hash == content_hash(bytes);
  return false;
}

namespace {

// The text of the folder's pupil.txt: nothing when it is missing, "" with
// read false when it is there and cannot be read.
struct NameFile {
  bool there = false, read = false;
  std::string text;
};
NameFile name_file_of(const SafeDir& dir) {
  NameFile f;
  // A link or an unreadable file comes out as there without read, so a caller can tell a folder
  // that names nobody from one whose owner cannot be checked.
  if (dir.stat(kPupilNameFile).kind == SafeDir::Kind::Missing) return f;
  f.there = true;
  if (const auto bytes = dir.read(kPupilNameFile)) {
    f.read = true;
    f.text.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }
  return f;
}

// A folder of the earlier rule that is the pupil's: pupil.txt without a
// class names them, and the folder is named by pupil_folder_name of the name
// in it. The one of the pupil's own name first, then any other ("Ёлкин" for
// "Елкин").
std::optional<std::string> earlier_folder(const SafeDir& pupils, const Pupil& pupil) {
  const auto theirs = [&](const std::string& name) {
    if (name == pupil.folder || pupils.stat(name).kind != SafeDir::Kind::Dir) return false;
    const auto dir = pupils.sub(name);
    if (!dir || dir->stat(kPupilNameFile).kind != SafeDir::Kind::File) return false;
    const NameFile f = name_file_of(*dir);
    return f.read && pupil_text_is_of_earlier_rule(f.text, name) && pupil_text_names(f.text, pupil);
  };
  // Trying the expected name first spares opening the other folders; the loop then takes the first
  // match in name order.
  if (!pupil.old_folder.empty() && theirs(pupil.old_folder)) return pupil.old_folder;
  for (const SafeDir::Entry& entry : pupils.list())
    if (entry.kind == SafeDir::Kind::Dir && theirs(entry.name)) return entry.name;
  return std::nullopt;
}

}  // namespace

PupilFolder open_pupil_folder(const SafeDir& pupils, const Pupil& pupil) {
  PupilFolder out;
  std::string folder = pupil.folder;
  SafeDir::Entry e = pupils.stat(folder);
  // A pupil who has not started since the class folders came: the folder of
  // the earlier rule, as the launcher finds it (see pupil_folder.h).
  if (e.kind == SafeDir::Kind::Missing)
    if (const auto earlier = earlier_folder(pupils, pupil)) {
      folder = *earlier;
      e = pupils.stat(folder);
    }
  // No folder is not a problem: dir and problem both stay empty, which tells this case from a
  // refusal.
  if (e.kind == SafeDir::Kind::Missing) return out;
  if (e.kind != SafeDir::Kind::Dir) {
    out.problem = "папка " + (pupils.path() / folder).string() +
                  (e.kind == SafeDir::Kind::Link ? " — символическая ссылка" : " — не папка") +
                  ": не используется";
    return out;
  }
  // sub() refuses links while opening, so a folder swapped for a link after stat() is still
  // caught.
  auto dir = pupils.sub(folder);
  if (!dir) {
    out.problem = "папка " + (pupils.path() / folder).string() + " не открывается";
    return out;
  }
  // Asked before the text is read, because read() refuses a link too and the message would then
  // only call the file unreadable.
  if (dir->stat(kPupilNameFile).kind == SafeDir::Kind::Link) {
    out.problem =
        (dir->path() / kPupilNameFile).string() + " — символическая ссылка: папка не используется";
    return out;
  }
  const NameFile f = name_file_of(*dir);
  // A folder without pupil.txt is still used, with started left false.
  if (f.there) {
    if (!f.read || !pupil_text_names(f.text, pupil)) {
      const std::string named = f.text.substr(0, f.text.find('\n'));
      out.problem = "папка " + dir->path().string() + " принадлежит другому ученику (" +
                    kPupilNameFile + ": " + (f.read ? named : "не читается") + "): не используется";
      return out;
    }
    out.started = true;
  }
  out.dir = std::move(dir);
  return out;
}

std::vector<LessonFiles> pupil_own_files(const SafeDir& pupil,
                                         std::span<const std::uint8_t> catalogue,
                                         std::span<const BundledFile> shipped,
                                         std::vector<fs::path>* links) {
  const auto link = [&](const fs::path& p) {
    if (links) links->push_back(p);
  };
  const std::vector<HandedOut> record = read_handed_out(pupil);
  for (const char* own_file : {kHandedOutFile, kLockFileName})
    if (pupil.stat(own_file).kind == SafeDir::Kind::Link) link(pupil.path() / own_file);
  const std::optional<SafeDir> drive = pupil.sub("C");
  if (!drive && pupil.stat("C").kind == SafeDir::Kind::Link) link(pupil.path() / "C");
  // The pupil's own catalogue names the folders they use.
  const auto own = drive ? drive->read("INDEX.DAT") : std::nullopt;
  // Only a catalogue of exactly the expected size replaces the caller's. names points into own,
  // which has to live until the folders have been listed.
  const std::span<const std::uint8_t> names = own && own->size() == menu::catalogue::kFileSize
                                                  ? std::span<const std::uint8_t>(*own)
                                                  : catalogue;
  std::vector<LessonFiles> out;
  // Adds an entry even when parent is null or the folder does not open; its folder pointer is then
  // null and its lists are empty.
  const auto add = [&](const std::string& lesson, const std::string& title, const SafeDir* parent,
                       const fs::path& folder) {
    LessonFiles l{lesson, title, (parent ? parent->path() : pupil.path() / "C") / folder,
                  {},     {},    nullptr};
    if (parent) {
      if (auto dir = parent->sub(folder.string()))
        l.folder = std::make_shared<const SafeDir>(std::move(*dir));
      else if (parent->stat(folder.string()).kind == SafeDir::Kind::Link)
        link(l.dir);
    }
    if (l.folder) {
      for (const SafeDir::Entry& e : l.folder->list()) {
        if (e.kind == SafeDir::Kind::Link) link(l.dir / e.name);
        // SafeDir::replace writes under NAME.new before renaming, so such a name may be an
        // unfinished copy.
        if (e.kind != SafeDir::Kind::File || e.name.ends_with(".new")) continue;
        const auto bytes = l.folder->read(e.name);
        if (!bytes) continue;
        // The record is asked first, so a handed-out copy identical to a shipped file is still
        // listed as handed out.
        if (as_handed_out(record, folder.string(), e.name, *bytes))
          l.handed_out.push_back(e.name);
        else if (!is_shipped_as_shipped(e.name, *bytes, lesson, shipped))
          l.files.push_back(e.name);
      }
    }
    out.push_back(std::move(l));
  };
  for (const LessonFolder& f : lesson_folders(names))
    add(f.lesson, f.title, drive ? &*drive : nullptr, f.folder);
  // The printer folder lies beside C, so it is looked up from the pupil's folder and does not
  // depend on the drive being there.
  add("printer", kPrinterTitle, &pupil, "printer");
  return out;
}

// Gives the contents in the order of names, or nothing when the folder is missing or any one file
// cannot be opened or locked in time.
std::optional<std::vector<std::vector<std::uint8_t>>> read_lesson_files(
    const LessonFiles& lesson, const std::vector<std::string>& names) {
  if (!lesson.folder) return std::nullopt;
  return read_under_shared_locks(*lesson.folder, names);
}

std::optional<std::string> card_program_of(const std::string& file_name) {
  const std::string name = upper_ascii(file_name);
  for (const char* program : {"phones", "countries"}) {
    for (const std::string& f : card_file_set(program))
      if (name == f) return std::string(program);
  }
  return std::nullopt;
}

// The data file comes first, and is_card_index relies on that. An unknown program gives an empty
// list.
std::vector<std::string> card_file_set(const std::string& program) {
  const cardfile::CardDescription* card = cardfile::tools::FindCard(program);
  if (card == nullptr) return {};
  return {upper_ascii(card->data_file), upper_ascii(card->primary.name),
          upper_ascii(card->secondary.name)};
}

// list() is sorted by name, so when STAR.GRE and star.gre both exist the upper-case one is
// returned.
std::optional<std::string> same_name_in(const SafeDir& dir, const std::string& name) {
  for (const SafeDir::Entry& e : dir.list())
    if (upper_ascii(e.name) == upper_ascii(name)) return e.name;
  return std::nullopt;
}

// A card set is counted by its data file alone: its three files and STAR.GRE give 2, and an index
// without its data file adds nothing.
int work_count(const std::vector<std::string>& names) {
  return static_cast<int>(std::count_if(names.begin(), names.end(),
                                        [](const std::string& n) { return !is_card_index(n); }));
}

}  // namespace parta::starter
