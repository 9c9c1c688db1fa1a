#include "keyboard/text_keys.h"

#include <optional>

#include "parta/cp866.h"

namespace parta {
namespace {

// Decodes one UTF-8 character at pos and moves past it; nullopt for a
// malformed sequence (then pos moves past one byte).
std::optional<char32_t> next_char(std::string_view s, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t ch = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return std::nullopt;
    const auto b = static_cast<unsigned char>(s[pos]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (b & 0x3F);
    ++pos;
  }
  return ch;
}

}  // namespace

std::vector<Key> text_keys(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = next_char(utf8, pos);
    if (!ch || *ch < 0x20 || *ch == 0x7F) continue;
    if (const auto code = unicode_to_cp866(*ch)) keys.push_back(Key{*code, 0});
  }
  return keys;
}

}  // namespace parta
