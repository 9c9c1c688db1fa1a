/*
 * Converts text between CP866 bytes and Unicode, with UTF-8 on the outside. One table, indexed by
 * code, serves the way to Unicode, and a map built from it on first use serves the way back. There
 * are two UTF-8 readers: to_cp866 uses a forgiving one that turns bad bytes into question marks,
 * while decode_utf8 gives up on the whole text. The glyphs of codes below 32 make the two
 * directions differ for control characters.
 */
#include "parta/cp866.h"

#include <array>
#include <unordered_map>
#include <utility>

namespace parta {
namespace {

// Display characters of CP866, code by code. Codes 0-31 and 127 are the
// glyphs the PC character generator shows for them.
// clang-format off
constexpr std::array<char32_t, 256> kTable = {
    // 0x00
    U'\u0000', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};
// clang-format on

const std::unordered_map<char32_t, std::uint8_t>& reverse_table() {
  // Built once, on the first call, and deliberately not freed, so the map stays usable while other
  // static objects are being destroyed.
  static const auto* map = [] {
    auto* m = new std::unordered_map<char32_t, std::uint8_t>;
    for (int c = 0; c < 256; ++c)
      m->emplace(kTable[static_cast<std::size_t>(c)], static_cast<std::uint8_t>(c));
    return m;
  }();
  return *map;
}

// Decodes one UTF-8 character at s[i], advancing i; malformed bytes give U+FFFD.
char32_t next_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  // A continuation byte (0x80 to 0xBF) cannot start a character and gives -1. Only that byte is
  // consumed, so the caller always moves forward.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes.
  char32_t ch = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    // i is left on the offending byte, which is then read as the start of the next character:
    // after a cut-off sequence, a following "A" survives.
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    ch = (ch << 6) | (b & 0x3F);
    ++i;
  }
  return ch;
}

}  // namespace

// Takes the shortest form by range. U+0410 needs two bytes: 0xC0 | 0x10 is 0xD0, and 0x80 | 0x10
// is 0x90.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

char32_t cp866_to_unicode(std::uint8_t code) { return kTable[code]; }

std::optional<std::uint8_t> unicode_to_cp866(char32_t ch) {
  // ASCII control characters (CR, LF, BS, ...) keep their codes.
  if (ch < 0x20 || ch == 0x7F) return static_cast<std::uint8_t>(ch);
  // The map also holds the glyphs of the low codes, so U+263A gives 1, just as the control
  // character U+0001 does above.
  const auto& map = reverse_table();
  if (auto it = map.find(ch); it != map.end()) return it->second;
  return std::nullopt;
}

std::optional<std::u32string> decode_utf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t length = b < 0x80           ? 1
                               : (b >> 5) == 0x06 ? 2
                               : (b >> 4) == 0x0E ? 3
                               : (b >> 3) == 0x1E ? 4
                                                  : 0;
    // Covers a stray continuation byte and a character cut off by the end of the text; the loop
    // below can then index s[i + k] freely.
    if (length == 0 || i + length > s.size()) return std::nullopt;
    // Shifting 0x7F by the length leaves the payload bits: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    out += cp;
    i += length;
  }
  return out;
}

Cp866Text to_cp866(std::string_view utf8) {
  std::string out;
  // Enough for the whole result, since a character takes at least one byte in and gives exactly
  // one out.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t ch = next_utf8(utf8, i);
    const auto code = unicode_to_cp866(ch);
    // U+FFFD has no code in the table, so malformed input ends up as a question mark like other
    // characters CP866 lacks.
    out += static_cast<char>(code ? *code : '?');
  }
  return Cp866Text::FromBytes(std::move(out));
}

std::string to_utf8(Cp866View cp866) {
  std::string out;
  // A starting size only: Cyrillic letters take two bytes, but box-drawing characters take three,
  // and the string grows if needed.
  out.reserve(cp866.size() * 2);
  for (char c : cp866.bytes()) {
    const auto code = static_cast<std::uint8_t>(c);
    // Code 0 is shown as a blank, because its table entry would put a NUL into the text.
    append_utf8(out, code == 0 ? U' ' : kTable[code]);
  }
  return out;
}

}  // namespace parta
