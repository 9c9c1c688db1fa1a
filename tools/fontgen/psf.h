// Reading PC screen fonts (PSF1 and PSF2, gzip-compressed or not) with their
// Unicode tables, as the Linux console fonts are shipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace fontgen {

struct PsfFont {
  std::string name;
  int width = 0, height = 0;
  int bytes_per_row = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;  // rows top to bottom, MSB = leftmost pixel
  std::unordered_map<char32_t, int> glyph_of;     // single characters only, no sequences
};

// Throws std::runtime_error with the file name when the file is unreadable or malformed.
PsfFont read_psf(const std::filesystem::path& file);

}  // namespace fontgen
