// CP866 text: the conversions to and from UTF-8 and the text type's joins.
#include <gtest/gtest.h>

#include <string>

#include "parta/cp866.h"

namespace parta {
namespace {

// A character without a CP866 code becomes one question mark, however many UTF-8 bytes it took:
// the last case turns five bytes into two marks.
TEST(Cp866Conversion, FromUtf8) {
  struct Case {
    const char* name;
    const char* utf8;
    const char* cp866;
  };
  const Case cases[] = {
      {"ascii", "Exit 1\r\n", "Exit 1\r\n"},
      {"cyrillic", "Выход", "\x82\xEB\xE5\xAE\xA4"},
      {"yo_and_frame", "ё═", "\xF1\xCD"},
      {"no_code_is_question_mark", "é€", "??"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_cp866(c.utf8).bytes(), c.cp866) << c.name;
}

// This is no plain inverse of to_cp866: bytes below 0x20 come back as the glyphs a screen draws,
// so 0x0D gives a note and not a line break.
TEST(Cp866Conversion, ToUtf8ShowsWhatTheScreenShows) {
  struct Case {
    const char* name;
    std::string cp866;
    const char* utf8;
  };
  const Case cases[] = {
      {"cyrillic", "\x82\xEB\xE5\xAE\xA4", "Выход"},
      {"control_glyph", "\x01\x0D", "☺♪"},
      {"nul_is_blank", std::string(1, '\0'), " "},
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(Cp866View::FromBytes(c.cp866)), c.utf8) << c.name;
}

TEST(Cp866Text, JoinsKeepTheBytes) {
  const Cp866Text name = Cp866Text::FromBytes("\x80\xA0");  // "Аа", bytes as read
  EXPECT_EQ(("Я "_cp + name).bytes(), "\x9F \x80\xA0");
  EXPECT_EQ((name + " x" + 'y').bytes(), "\x80\xA0 xy");
  EXPECT_EQ(("[" + name.view() + "]").bytes(), "[\x80\xA0]");
  Cp866Text built;
  for (int i = 0; i < 3; ++i) built += "═"_cp;
  // Size counts CP866 bytes. The frame character takes three bytes in UTF-8 but one here, so three
  // joins give 3, not 9.
  EXPECT_EQ(built.size(), 3u);
  EXPECT_EQ(built, Cp866Text(3, '\xCD'));
  EXPECT_EQ(built.substr(1), Cp866Text(2, '\xCD'));
  EXPECT_EQ(Cp866View("ab").substr(1), Cp866View("b"));
  EXPECT_LT("А"_cp, "Б"_cp);
}

}  // namespace
}  // namespace parta
