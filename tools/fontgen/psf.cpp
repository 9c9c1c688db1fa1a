/*
 * Loads a console font into memory and maps Unicode characters to its glyphs. read_psf unpacks the
 * whole file, picks the PSF1 or PSF2 reader by the magic bytes, and that reader copies the glyph
 * bitmaps first and then walks the table, which has one list per glyph in the same order. Reader
 * checks the ranges, so a short file ends in an exception with the file name. A font without any
 * mapping is refused.
 */
#include "psf.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace fontgen {
namespace {

// PSF1: 4-byte header, 256 or 512 glyphs of `height` bytes, then (with a
// table) per glyph little-endian uint16 code points, kPsf1Seq starting a
// sequence and kPsf1End closing the glyph's list.
constexpr std::uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr std::size_t kPsf1Mode = 2, kPsf1Height = 3, kPsf1HeaderSize = 4;
constexpr std::uint8_t kPsf1Mode512 = 0x01, kPsf1HasTable = 0x02, kPsf1HasSeq = 0x04;
constexpr std::uint16_t kPsf1Seq = 0xFFFE, kPsf1End = 0xFFFF;

// PSF2: little-endian uint32 header fields at these offsets; glyphs at
// `header size`; then (with a table) per glyph UTF-8 characters, kPsf2Seq
// starting a sequence and kPsf2End closing the glyph's list.
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf2HeaderSizeAt = 8, kPsf2FlagsAt = 12, kPsf2LengthAt = 16,
                      kPsf2CharSizeAt = 20, kPsf2HeightAt = 24, kPsf2WidthAt = 28,
                      kPsf2MinHeader = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Seq = 0xFE, kPsf2End = 0xFF;

std::vector<std::uint8_t> read_gzip(const std::filesystem::path& file) {
  // gzopen also reads files that are not compressed, passing their bytes through. The unique_ptr
  // closes the file when a later step throws.
  std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(file.c_str(), "rb"), gzclose);
  if (!in) throw std::runtime_error(file.string() + ": cannot open");
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[65536];
  for (;;) {
    int n = gzread(in.get(), chunk, sizeof chunk);
    if (n < 0) throw std::runtime_error(file.string() + ": cannot decompress");
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  return data;
}

struct Reader {
  const std::vector<std::uint8_t>& data;
  std::string name;

  // end is the offset just past the last byte wanted, so it may equal the size of the data.
  void need(std::size_t end) const {
    if (end > data.size()) throw std::runtime_error(name + ": truncated");
  }
  std::uint32_t u32(std::size_t at) const {
    need(at + 4);
    // The top byte is widened to unsigned first; as an int, a value of 0x80 or more shifted by 24
    // would reach the sign bit.
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t{data[at + 3]} << 24;
  }
};

void read_glyphs(PsfFont& font, const Reader& r, std::size_t at, std::size_t count,
                 std::size_t size) {
  // One check for the whole block covers the copies in the loop.
  r.need(at + count * size);
  for (std::size_t g = 0; g < count; ++g) {
    auto first = r.data.begin() + static_cast<std::ptrdiff_t>(at + g * size);
    font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(size));
  }
}

// emplace keeps an existing entry, so a character listed for several glyphs stays with the first
// of them.
void add_mapping(PsfFont& font, char32_t ch, int glyph) { font.glyph_of.emplace(ch, glyph); }

void read_psf1_table(PsfFont& font, const Reader& r, std::size_t at) {
  for (int g = 0; g < static_cast<int>(font.glyphs.size()); ++g) {
    // Sequences come after the single characters of a glyph, so once one starts, the rest of the
    // list is skipped up to the end mark.
    bool in_sequence = false;
    for (;;) {
      r.need(at + 2);
      std::uint16_t v = static_cast<std::uint16_t>(r.data[at] | r.data[at + 1] << 8);
      at += 2;
      if (v == kPsf1End) break;
      // Set before the test below, which keeps the marker itself from being mapped.
      if (v == kPsf1Seq) in_sequence = true;
      if (!in_sequence) add_mapping(font, v, g);
    }
  }
}

// Decodes one UTF-8 character at `at`, advancing it.
char32_t next_utf8(const Reader& r, std::size_t& at) {
  r.need(at + 1);
  std::uint8_t lead = r.data[at++];
  // Continuation bytes to follow, taken from the lead byte. For E2 96 88 there are two: the lead
  // gives 2, then 2 << 6 | 0x16 = 0x96, then 0x96 << 6 | 0x08 = 0x2588.
  int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
  r.need(at + static_cast<std::size_t>(extra));
  for (int i = 0; i < extra; ++i) ch = ch << 6 | (r.data[at++] & 0x3F);
  return ch;
}

void read_psf2_table(PsfFont& font, const Reader& r, std::size_t at) {
  for (int g = 0; g < static_cast<int>(font.glyphs.size()); ++g) {
    bool in_sequence = false;
    for (;;) {
      r.need(at + 1);
      std::uint8_t b = r.data[at];
      // Looking at one byte is enough, since FE and FF do not occur in UTF-8 text.
      if (b == kPsf2End) {
        ++at;
        break;
      }
      if (b == kPsf2Seq) {
        ++at;
        in_sequence = true;
        continue;
      }
      char32_t ch = next_utf8(r, at);
      if (!in_sequence) add_mapping(font, ch, g);
    }
  }
}

PsfFont read_psf1(const Reader& r) {
  r.need(kPsf1HeaderSize);
  PsfFont font;
  std::uint8_t mode = r.data[kPsf1Mode];
  font.width = 8;
  font.height = r.data[kPsf1Height];
  font.bytes_per_row = 1;
  std::size_t count = mode & kPsf1Mode512 ? 512 : 256;
  // Rows are one byte wide, so a glyph has as many bytes as rows. With 256 glyphs of height 16 the
  // table starts at 4 + 4096 = 4100.
  std::size_t size = static_cast<std::size_t>(font.height);
  read_glyphs(font, r, kPsf1HeaderSize, count, size);
  if (mode & (kPsf1HasTable | kPsf1HasSeq))
    read_psf1_table(font, r, kPsf1HeaderSize + count * size);
  return font;
}

PsfFont read_psf2(const Reader& r) {
  PsfFont font;
  std::size_t header = r.u32(kPsf2HeaderSizeAt);
  std::size_t count = r.u32(kPsf2LengthAt);
  std::size_t size = r.u32(kPsf2CharSizeAt);
  font.height = static_cast<int>(r.u32(kPsf2HeightAt));
  font.width = static_cast<int>(r.u32(kPsf2WidthAt));
  font.bytes_per_row = (font.width + 7) / 8;
  // The glyph size must agree with the dimensions: 9 by 16 pixels need 2 bytes a row, 32 in all.
  if (header < kPsf2MinHeader || count > 65536 || font.width <= 0 || font.height <= 0 ||
      size != static_cast<std::size_t>(font.bytes_per_row * font.height))
    throw std::runtime_error(r.name + ": bad PSF2 header");
  // The glyphs must be read before the table, whose loop runs over font.glyphs.
  read_glyphs(font, r, header, count, size);
  if (r.u32(kPsf2FlagsAt) & kPsf2HasTable) read_psf2_table(font, r, header + count * size);
  return font;
}

}  // namespace

PsfFont read_psf(const std::filesystem::path& file) {
  std::vector<std::uint8_t> data = read_gzip(file);
  // Reader only refers to data, which therefore has to stay alive and unchanged while the font is
  // read.
  Reader r{data, file.filename().string()};
  PsfFont font;
  if (data.size() >= 2 && data[0] == kPsf1Magic0 && data[1] == kPsf1Magic1) {
    font = read_psf1(r);
  } else if (data.size() >= 4 && std::equal(kPsf2Magic, kPsf2Magic + 4, data.begin())) {
    font = read_psf2(r);
  } else {
    throw std::runtime_error(r.name + ": not a PSF font");
  }
  if (font.glyph_of.empty()) throw std::runtime_error(r.name + ": has no Unicode table");
  font.name = r.name;
  return font;
}

}  // namespace fontgen
