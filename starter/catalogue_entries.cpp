/*
 * Turns the fixed-layout catalogue image into a flat list of entries and searches that list for a
 * lesson's title. Offsets and field limits come from catalogue_format.h, and texts stay in CP866
 * throughout. The lookup compares normalised copies, so the title it returns keeps its stored
 * spelling.
 */
#include "catalogue_entries.h"

#include <fstream>
#include <iterator>

#include "catalogue_format.h"

namespace parta::starter {
namespace {

namespace cat = menu::catalogue;

std::string field_text(std::span<const std::uint8_t> catalogue, std::size_t record,
                       const cat::Field& f) {
  std::string text;
  // A text that fills its field has no closing zero, so the limit ends it.
  for (std::size_t i = 0; i < f.limit; ++i) {
    const std::uint8_t c = catalogue[record + f.offset + i];
    if (c == 0) break;
    text += static_cast<char>(c);
  }
  return text;
}

// Upper case in CP866 (Latin and Cyrillic letters), without a trailing
// backslash: "c:\урок\" and "C:\УРОК" name the same directory.
std::string comparable(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (c >= 'a' && c <= 'z')
      ch = static_cast<char>(c - 32);
    else if (c >= 0xA0 && c <= 0xAF)
      ch = static_cast<char>(c - 0x20);  // а..п
    else if (c >= 0xE0 && c <= 0xEF)
      ch = static_cast<char>(c - 0x50);  // р..я
  }
  // The length test keeps the root "C:\" whole, since "C:" would mean something else in DOS.
  if (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

}  // namespace

std::vector<CatalogueEntry> catalogue_entries(std::span<const std::uint8_t> catalogue) {
  std::vector<CatalogueEntry> entries;
  const auto entry_at = [&](std::size_t record) {
    return CatalogueEntry{field_text(catalogue, record, cat::kTitle),
                          field_text(catalogue, record, cat::kPath),
                          field_text(catalogue, record, cat::kFileName)};
  };
  for (int g = 0; g < cat::kGroups; ++g) {
    const std::size_t main = cat::MainOffset(g);
    // A group's own entry is dropped and its sub-entries take its place, which preserves the
    // order.
    if (field_text(catalogue, main, cat::kPath) != cat::kGroupMark) {
      entries.push_back(entry_at(main));
      continue;
    }
    for (int j = 0; j < cat::kSubEntries; ++j) entries.push_back(entry_at(cat::SubOffset(g, j)));
  }
  return entries;
}

std::optional<std::string> title_in_catalogue(const std::filesystem::path& index_file,
                                              const std::string& dir, const std::string& file) {
  std::ifstream in(index_file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // The exact size lets field_text index without bounds checks; an unreadable file yields no bytes
  // and is turned away here too.
  if (bytes.size() != cat::kFileSize) return std::nullopt;
  const std::string want_file = comparable(file), want_dir = comparable(dir);
  std::optional<std::string> first_of_file;
  for (const CatalogueEntry& e : catalogue_entries(bytes)) {
    if (e.title.empty() || comparable(e.file) != want_file) continue;
    if (comparable(e.path) == want_dir) return e.title;
    // Only remembered, because a later entry may still match the directory as well.
    if (!first_of_file) first_of_file = e.title;
  }
  return first_of_file;
}

}  // namespace parta::starter
