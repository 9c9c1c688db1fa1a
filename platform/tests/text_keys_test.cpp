#include "keyboard/text_keys.h"

#include <gtest/gtest.h>

namespace parta {
namespace {

std::vector<std::uint8_t> codes(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  for (const Key& k : text_keys(utf8)) {
    EXPECT_NE(k.code, 0);
    out.push_back(k.code);
  }
  return out;
}

TEST(TextKeys, CharactersBecomeCp866Codes) {
  EXPECT_EQ(codes("a Z~"), (std::vector<std::uint8_t>{'a', ' ', 'Z', '~'}));
  // А а п р я Ё ё: CP866 puts р-я apart from а-п.
  EXPECT_EQ(codes("АапряёЁ"),
            (std::vector<std::uint8_t>{0x80, 0xA0, 0xAF, 0xE0, 0xEF, 0xF1, 0xF0}));
}

TEST(TextKeys, DropsWhatHasNoKey) {
  EXPECT_EQ(codes("€"), std::vector<std::uint8_t>{});             // no CP866 code
  EXPECT_EQ(codes("\r\t\x7f"), std::vector<std::uint8_t>{});      // control characters
  EXPECT_EQ(codes("\xD0"), std::vector<std::uint8_t>{});          // cut-off sequence
  EXPECT_EQ(codes("\xFFz\x80"), std::vector<std::uint8_t>{'z'});  // stray bytes
}

}  // namespace
}  // namespace parta
