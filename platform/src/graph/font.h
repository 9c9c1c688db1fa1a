// The character generator: glyphs for all 256 CP866 codes, generated at build
// time from the Debian console fonts (tools/fontgen). Each row is one byte,
// top row first, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace parta {

using Glyph8 = std::array<std::uint8_t, 8>;
using Glyph16 = std::array<std::uint8_t, 16>;

extern const std::array<Glyph8, 256> kFont8x8;    // graphics text
extern const std::array<Glyph16, 256> kFont8x16;  // the text screen

inline const Glyph8& glyph8(std::uint8_t code) { return kFont8x8[code]; }
inline const Glyph16& glyph16(std::uint8_t code) { return kFont8x16[code]; }

}  // namespace parta
