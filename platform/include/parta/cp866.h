// CP866 is the code page of every text inside the programs; UTF-8 is what
// source files, key scripts and host tools use. All conversion between the two
// happens through these functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace parta {

// The character a CP866 code shows on screen. Codes 0-31 and 127 map to their
// display glyphs (smileys, arrows, ...), so a text snapshot shows what the
// screen shows.
char32_t cp866_to_unicode(std::uint8_t code);

// The CP866 code of a Unicode character, if it has one. The display glyphs of
// codes 1-31 and 127 map back to those codes; U+0000 maps to 0.
std::optional<std::uint8_t> unicode_to_cp866(char32_t ch);

// UTF-8 to CP866; characters without a code become '?'.
std::string to_cp866(std::string_view utf8);

// CP866 to UTF-8, one character per byte, display glyphs for control codes
// except that 0 is shown as a blank.
std::string to_utf8(std::string_view cp866);

// Program texts are written in UTF-8 in the sources: "Выход"_cp is the CP866 text.
inline std::string operator""_cp(const char* s, std::size_t n) { return to_cp866({s, n}); }

}  // namespace parta
