/*
 * Checks the key translation in two parts. The first runs the codes through key_position() and
 * shows that the table reaches the whole KeyPosition enumeration without two listed codes meeting.
 * The second runs browser_key() over pairs of code and key with different flags, comparing text
 * and host letter, and then checks the modifier bits on a single press.
 */
#include "browser_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace parta::browser {
namespace {

// IntlBackslash is left out of the list and checked by itself, because it shares its position with
// Backslash and would fail the test for duplicates.
TEST(BrowserKeys, EveryPositionHasItsCode) {
  const char* const codes[] = {
      "Escape",     "F1",        "F2",        "F3",          "F4",
      "F5",         "F6",        "F7",        "F8",          "F9",
      "F10",        "F11",       "F12",       "Backquote",   "Digit1",
      "Digit2",     "Digit3",    "Digit4",    "Digit5",      "Digit6",
      "Digit7",     "Digit8",    "Digit9",    "Digit0",      "Minus",
      "Equal",      "Backspace", "Tab",       "KeyQ",        "KeyW",
      "KeyE",       "KeyR",      "KeyT",      "KeyY",        "KeyU",
      "KeyI",       "KeyO",      "KeyP",      "BracketLeft", "BracketRight",
      "Backslash",  "KeyA",      "KeyS",      "KeyD",        "KeyF",
      "KeyG",       "KeyH",      "KeyJ",      "KeyK",        "KeyL",
      "Semicolon",  "Quote",     "Enter",     "KeyZ",        "KeyX",
      "KeyC",       "KeyV",      "KeyB",      "KeyN",        "KeyM",
      "Comma",      "Period",    "Slash",     "Space",       "Insert",
      "Delete",     "Home",      "End",       "PageUp",      "PageDown",
      "ArrowUp",    "ArrowDown", "ArrowLeft", "ArrowRight",  "Numpad0",
      "Numpad1",    "Numpad2",   "Numpad3",   "Numpad4",     "Numpad5",
      "Numpad6",    "Numpad7",   "Numpad8",   "Numpad9",     "NumpadDecimal",
      "NumpadEnter"};
  std::set<KeyPosition> seen;
  for (const char* code : codes) {
    const KeyPosition p = key_position(code);
    EXPECT_NE(p, KeyPosition::Unknown) << code;
    // insert() gives false in second when the position is already in the set, which catches two
    // codes mapped to one key.
    EXPECT_TRUE(seen.insert(p).second) << code << " shares a position";
  }
  // The value of KpEnter equals the number of positions only while Unknown is 0, the values run
  // without gaps and KpEnter comes last. A position added after it would need this line changed.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(KeyPosition::KpEnter));  // all but Unknown
  EXPECT_EQ(key_position("IntlBackslash"), KeyPosition::Backslash);
  EXPECT_EQ(key_position("MetaLeft"), KeyPosition::Unknown);
  EXPECT_EQ(key_position(""), KeyPosition::Unknown);
}

// Text and letter are expected separately because they part ways: Ctrl+C has the letter 'c' but no
// text, and "й" has text but no letter.
TEST(BrowserKeys, TextHostLetterAndModifiers) {
  struct Case {
    const char* name;
    const char* code;
    const char* key;
    unsigned flags;
    std::optional<std::string> text;
    std::optional<char> letter;
  } const cases[] = {
      {"latin", "KeyQ", "q", 0, "q", 'q'},
      {"shifted", "KeyQ", "Q", kShift, "Q", 'q'},
      {"cyrillic", "KeyQ", "й", 0, "й", std::nullopt},
      {"digit", "Digit1", "1", 0, "1", std::nullopt},
      {"named_key", "ArrowUp", "ArrowUp", 0, std::nullopt, std::nullopt},
      {"dead_key", "Quote", "Dead", 0, std::nullopt, std::nullopt},
      {"ctrl_letter", "KeyC", "c", kCtrl, std::nullopt, 'c'},
      {"left_alt", "KeyX", "x", kLeftAlt, std::nullopt, 'x'},
      {"meta", "KeyV", "v", kMeta, std::nullopt, 'v'},
      {"altgr_as_ctrl_alt", "KeyE", "€", kCtrl | kRightAlt, "€", std::nullopt},
      {"space", "Space", " ", 0, " ", std::nullopt},
  };
  for (const Case& c : cases) {
    const BrowserKey k = browser_key(c.code, c.key, c.flags);
    // Comparing the optionals keeps "no text" apart from an empty string.
    EXPECT_EQ(k.text, c.text) << c.name;
    EXPECT_EQ(k.press.host_letter, c.letter) << c.name;
  }
  // Sets every flag but kLeftAlt and kMeta in one press, so a bit read into the wrong field has a
  // chance to show.
  const KeyPress p =
      browser_key("F2", "F2", kShift | kCtrl | kRightAlt | kCapsLock | kNumLock | kRepeat).press;
  EXPECT_EQ(p.position, KeyPosition::F2);
  EXPECT_TRUE(p.mods.shift && p.mods.ctrl && p.mods.right_alt && p.mods.caps_lock &&
              p.mods.num_lock && p.repeat);
  // The right Alt is held here, so this fails if its bit also sets the left one.
  EXPECT_FALSE(p.mods.left_alt);
}

}  // namespace
}  // namespace parta::browser
