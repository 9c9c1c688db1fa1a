// The entries of an INDEX.DAT image that name a program (layout in
// menu/catalogue_format.h): what the first start lays out and where the
// launcher finds a lesson's title.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace parta::starter {

struct CatalogueEntry {
  std::string title;  // CP866, as the fields hold them
  std::string path;   // "C:\\GEOMETRY"
  std::string file;   // "GEOMETRY.EXE"
};

// Every entry that is not a group, main entries and sub-entries, top to
// bottom; empty ones included. The image must have the catalogue's size.
std::vector<CatalogueEntry> catalogue_entries(std::span<const std::uint8_t> catalogue);

// The title of the entry that starts file in the DOS directory dir
// ("C:\\GEOMETRY", as the menu left it), read from the catalogue file;
// without an entry of that directory, the first entry of that file. Letter
// case does not matter. Nothing when the file cannot be read, has not the
// catalogue's size, or no entry fits.
std::optional<std::string> title_in_catalogue(const std::filesystem::path& index_file,
                                              const std::string& dir, const std::string& file);

}  // namespace parta::starter
