/*
 * Checks parse_key_script(), which turns the text of a key script into a list of tokens: keys,
 * poll counts, snapshots and pointer gestures. Good scripts are compared token by token, through
 * std::get on the variant, which throws if a token is of another kind. Bad scripts must throw
 * std::invalid_argument with a message that helps to find the mistake. ord() and ext() build the
 * expected keys.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "keyboard/keyscript.h"
#include "parta/cp866.h"

namespace parta {
namespace {

// A plain key has its code and scan 0; an extended key, built by ext(), has code 0 and its scan
// code.
Key ord(int code) { return Key{static_cast<std::uint8_t>(code), 0}; }
Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }

// Each name must give exactly one token. Ctrl with a letter gives the letter's place in the
// alphabet: Ctrl+A is 1, Ctrl+Z is 26.
TEST(KeyScriptParse, NamedKeysGiveTheirCodes) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Enter", ord(13)},      {"Esc", ord(27)},         {"Tab", ord(9)},
      {"Backspace", ord(8)},   {"Space", ord(32)},       {"F1", ext(59)},
      {"F10", ext(68)},        {"Home", ext(71)},        {"Up", ext(72)},
      {"PgUp", ext(73)},       {"Left", ext(75)},        {"Right", ext(77)},
      {"End", ext(79)},        {"Down", ext(80)},        {"PgDn", ext(81)},
      {"Ins", ext(82)},        {"Del", ext(83)},         {"Ctrl+F2", ext(95)},
      {"Ctrl+F10", ext(103)},  {"Alt+F1", ext(104)},     {"Alt+F10", ext(113)},
      {"Ctrl+Left", ext(115)}, {"Ctrl+Right", ext(116)}, {"Ctrl+End", ext(117)},
      {"Ctrl+PgDn", ext(118)}, {"Ctrl+Home", ext(119)},  {"Ctrl+PgUp", ext(132)},
      {"Ctrl+A", ord(1)},      {"Ctrl+Z", ord(26)},      {"code:200", ord(200)},
      {"scan:59", ext(59)},
  };
  for (const auto& c : cases) {
    const auto tokens = parse_key_script(c.name);
    ASSERT_EQ(tokens.size(), 1u) << c.name;
    EXPECT_EQ(std::get<Key>(tokens[0]), c.key) << c.name;
  }
}

TEST(KeyScriptParse, TextTypesCp866CodesWithEscapes) {
  const auto tokens = parse_key_script(R"("Да \"x\\" Enter)");
  // Six characters once the escapes are resolved, then Enter as code 13: seven tokens. The
  // Cyrillic letters count as one key each, though they take two bytes in UTF-8.
  const std::string expected = ("Да \"x\\"_cp + "\r").bytes();
  ASSERT_EQ(tokens.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::get<Key>(tokens[i]), ord(static_cast<std::uint8_t>(expected[i]))) << i;
}

// A # starts a comment even when glued to a token, and quotes inside a comment open no text.
TEST(KeyScriptParse, CommentsPollsAndSnaps) {
  const auto tokens = parse_key_script(
      "# a comment line\n"
      "poll:3 snap:menu-1   # trailing comment \"not text\"\n"
      "\tEsc#glued comment\n"
      "tap:0,0 tap:79,24 point:319,199 drag:1,2,3,4\n");
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(std::get<Poll>(tokens[0]), Poll{3});
  EXPECT_EQ(std::get<Snap>(tokens[1]), Snap{"menu-1"});
  EXPECT_EQ(std::get<Key>(tokens[2]), ord(27));
  using enum Gesture::Kind;
  using enum Gesture::Units;
  // A tap leaves the second pair of coordinates at 0. tap counts in text cells; point gives the
  // same kind of gesture in pixels of the mode.
  EXPECT_EQ(std::get<Gesture>(tokens[3]), (Gesture{Tap, Cells, 0, 0, 0, 0}));
  EXPECT_EQ(std::get<Gesture>(tokens[4]), (Gesture{Tap, Cells, 79, 24, 0, 0}));
  EXPECT_EQ(std::get<Gesture>(tokens[5]), (Gesture{Tap, ModePixels, 319, 199, 0, 0}));
  EXPECT_EQ(std::get<Gesture>(tokens[6]), (Gesture{Drag, ModePixels, 1, 2, 3, 4}));
  // A script without tokens is valid and gives an empty list.
  EXPECT_TRUE(parse_key_script("  \n # only a comment").empty());
}

TEST(KeyScriptParse, ErrorsNameTheTokenAndLine) {
  const struct {
    const char* script;
    const char* needle;
  } cases[] = {
      {"Enter\n\nEnterr", "line 3: unknown token: Enterr"},
      {"F11", "F11"},
      {"Ctrl+F1", "Ctrl+F1"},  // no such key
      {"enter", "enter"},      // names are case-sensitive
      {"code:0", "code:0"},
      {"code:256", "code:256"},
      {"scan:x", "scan:x"},
      {"poll:-1", "poll:-1"},
      {"snap:", "snap:"},
      {"tap:80,0", "tap:80,0"},
      {"tap:0,25", "tap:0,25"},
      {"tap:3", "tap:3"},
      {"tap:-1,2", "tap:-1,2"},
      {"tap:1,2,3", "tap:1,2,3"},
      {"point:640,0", "point:640,0"},
      {"drag:1,2,3", "drag:1,2,3"},
      {"drag:1,2,3,200", "drag:1,2,3,200"},
      {"snap:../up", "snap:../up"},
      {"Esc\n\"abc", "line 2: unterminated text"},
      {R"("a\n")", "unknown escape"},
      {R"("a"Enter)", "no blank after the text"},
      {"\"\xE2\x82\xAC\"", "character without a key code"},  // the euro sign
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      // Reached only if the parser did not throw. An exception of another type is not caught here
      // and fails the test too.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos)
          << c.script << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace parta
