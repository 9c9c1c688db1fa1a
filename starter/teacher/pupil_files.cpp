/*
 * Finds a pupil's own work by walking the lesson folders that a catalogue names and leaving out
 * files still equal to the shipped ones. lesson_folders turns catalogue paths into folders below
 * C, and pupil_own_files lists each of them, then the printer folder. The card helpers tie a file
 * name to its set of three, and same_name_in maps a DOS name to the spelling on the host. Names
 * are compared through upper_ascii throughout.
 */
#include "pupil_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "card_tools.h"
#include "catalogue_entries.h"
#include "catalogue_format.h"
#include "lesson_names.h"
#include "parta/cardfile/card.h"
#include "parta/cp866.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Bytes outside a to z pass unchanged, so Cyrillic letters in a UTF-8 name still differ by case in
// the comparisons here.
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
  // The root itself, "C:\", has three characters and is refused by the length test.
  if (path.size() < 4 || (path[0] != 'C' && path[0] != 'c') || path[1] != ':' || path[2] != '\\')
    return std::nullopt;
  std::string rest = path.substr(3);
  while (!rest.empty() && rest.back() == '\\') rest.pop_back();
  // What is left must be a single folder name: "GAMES\CHESS" and ".." are refused, so the result
  // joined to a pupil's C stays directly below it.
  if (rest.empty() || rest == "." || rest == ".." || rest.find('\\') != std::string::npos ||
      rest.find('/') != std::string::npos)
    return std::nullopt;
  return fs::path(to_utf8(Cp866View::FromBytes(rest)));
}

// A file that cannot be opened gives an empty vector, the same as an empty file. pupil_own_files
// relies on this when the pupil has no INDEX.DAT.
std::vector<std::uint8_t> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool is_shipped_as_shipped(const fs::path& file, const std::string& lesson,
                           std::span<const BundledFile> shipped) {
  for (const BundledFile& b : shipped) {
    if (b.lesson != lesson ||
        upper_ascii(std::string(b.name)) != upper_ascii(file.filename().string()))
      continue;
    const auto bytes = bytes_of(file);
    // The four-iterator form also compares lengths, so a shipped file that was shortened or
    // extended counts as the pupil's own.
    return std::equal(bytes.begin(), bytes.end(), b.bytes.begin(), b.bytes.end());
  }
  return false;
}

}  // namespace

std::vector<LessonFolder> lesson_folders(std::span<const std::uint8_t> catalogue) {
  std::vector<LessonFolder> out;
  std::set<std::string> seen;
  for (const CatalogueEntry& e : catalogue_entries(catalogue)) {
    const auto folder = folder_on_c(e.path);
    // Several entries may point at one folder. The first one fixes the lesson name, and later ones
    // are dropped whatever their letter case.
    if (!folder || !seen.insert(upper_ascii(folder->string())).second) continue;
    const auto lesson = lesson_for_file(e.file);
    out.push_back({lesson ? std::string(*lesson) : lower_ascii(folder->string()), *folder});
  }
  return out;
}

std::vector<LessonFiles> pupil_own_files(const fs::path& pupil_dir,
                                         std::span<const std::uint8_t> catalogue,
                                         std::span<const BundledFile> shipped) {
  // The pupil's own catalogue names the folders they use.
  const auto own = bytes_of(pupil_dir / "C" / "INDEX.DAT");
  // The size alone decides whether the pupil's catalogue is used. The span only views own, which
  // therefore has to outlive it.
  const std::span<const std::uint8_t> names =
      own.size() == menu::catalogue::kFileSize ? std::span<const std::uint8_t>(own) : catalogue;
  std::vector<LessonFiles> out;
  const auto add = [&](const std::string& lesson, const fs::path& dir) {
    LessonFiles l{lesson, dir, {}};
    // With an error code, a folder that does not exist iterates as empty instead of throwing, so
    // it still gets an entry without files.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".new") || is_shipped_as_shipped(entry.path(), lesson, shipped)) continue;
      l.files.push_back(name);
    }
    std::sort(l.files.begin(), l.files.end());
    out.push_back(std::move(l));
  };
  for (const LessonFolder& f : lesson_folders(names)) add(f.lesson, pupil_dir / "C" / f.folder);
  add("printer", pupil_dir / "printer");
  return out;
}

std::optional<std::string> card_program_of(const std::string& file_name) {
  const std::string name = upper_ascii(file_name);
  for (const char* program : {"phones", "countries"}) {
    for (const std::string& f : card_file_set(program))
      if (name == f) return std::string(program);
  }
  return std::nullopt;
}

std::vector<std::string> card_file_set(const std::string& program) {
  const cardfile::CardDescription* card = cardfile::tools::FindCard(program);
  if (card == nullptr) return {};
  return {upper_ascii(card->data_file), upper_ascii(card->primary.file),
          upper_ascii(card->secondary.file)};
}

// The result is the spelling on disk, which callers need to open the file on a host that tells
// case apart. A missing folder gives nothing.
std::optional<std::string> same_name_in(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string n = entry.path().filename().string();
    if (upper_ascii(n) == upper_ascii(name)) return n;
  }
  return std::nullopt;
}

}  // namespace parta::starter
