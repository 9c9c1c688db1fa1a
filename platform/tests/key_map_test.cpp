/*
 * Tests how a host's key presses become the keys a program reads. A table checks the stateless
 * mapping key_map::bios_key, then LiveKeyboard is driven with key_down, text_input and
 * end_of_events. A press may queue a key at once, come back as a host command, or give nothing and
 * leave the character to the text that follows. Expected keys are pairs of character code and scan
 * code with one half zero.
 */
#include "keyboard/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/live_keyboard.h"

namespace parta {
namespace {

using P = KeyPosition;

// Separate bits, so tests can join them with |: kLeftAlt | kCtrl | kShift is 4 + 2 + 1 = 7, and
// press() takes them apart again.
constexpr int kShift = 1, kCtrl = 2, kLeftAlt = 4, kRightAlt = 8, kCaps = 16, kNum = 32;

KeyPress press(KeyPosition position, int mods = 0, char host_letter = 0) {
  KeyPress p;
  p.position = position;
  // KeyModifiers is filled by position, so these six tests must keep the order of its fields; two
  // swapped would still compile and test the wrong modifier.
  p.mods = KeyModifiers{(mods & kShift) != 0,    (mods & kCtrl) != 0, (mods & kLeftAlt) != 0,
                        (mods & kRightAlt) != 0, (mods & kCaps) != 0, (mods & kNum) != 0};
  // Zero leaves host_letter unset, and then the key's position alone picks the letter.
  if (host_letter != 0) p.host_letter = host_letter;
  return p;
}

// An empty key means the mapping gives nothing: the press types through text input instead, or
// does nothing at all.
struct Case {
  const char* what;
  KeyPress press;
  std::optional<Key> key;
};

// An extended key: the character code is zero and the scan code tells which key it is.
constexpr Key ext(std::uint8_t scan) { return Key{0, scan}; }
constexpr Key chr(std::uint8_t code) { return Key{code, 0}; }

// The numbers follow patterns that help when adding a row. Function keys run in tens from F1:
// plain from 59, Shift from 84, Ctrl from 94, Alt from 104, so Alt+F4 is 104 + 3 = 107. Ctrl with
// a letter gives its place in the alphabet, so C is 3. Alt with the digit row runs from 120 for 1
// to 129 for 0.
TEST(BiosKey, MapsKeysThatTypeNoText) {
  const Case cases[] = {
      {"Enter", press(P::Enter), chr(13)},
      {"keypad Enter", press(P::KpEnter, kNum), chr(13)},
      {"Esc", press(P::Escape), chr(27)},
      {"Tab", press(P::Tab), chr(9)},
      {"Shift+Tab", press(P::Tab, kShift), ext(15)},
      {"Backspace", press(P::Backspace), chr(8)},
      {"F1", press(P::F1), ext(59)},
      {"F10", press(P::F10), ext(68)},
      {"Shift+F1", press(P::F1, kShift), ext(84)},
      {"Shift+F10", press(P::F10, kShift), ext(93)},
      {"Ctrl+F1", press(P::F1, kCtrl), ext(94)},
      {"Ctrl+F2", press(P::F2, kCtrl), ext(95)},
      {"Ctrl+F10", press(P::F10, kCtrl), ext(103)},
      {"Alt+F1", press(P::F1, kLeftAlt), ext(104)},
      {"Alt+F4 is a key", press(P::F4, kLeftAlt), ext(107)},
      {"right Alt+F10", press(P::F10, kRightAlt), ext(113)},
      {"Alt wins over Ctrl and Shift", press(P::F5, kLeftAlt | kCtrl | kShift), ext(108)},
      {"Home", press(P::Home), ext(71)},
      {"Up", press(P::Up), ext(72)},
      {"PgUp", press(P::PageUp), ext(73)},
      {"Left", press(P::Left), ext(75)},
      {"Right", press(P::Right), ext(77)},
      {"End", press(P::End), ext(79)},
      {"Down", press(P::Down), ext(80)},
      {"PgDn", press(P::PageDown), ext(81)},
      {"Ins", press(P::Insert), ext(82)},
      {"Del", press(P::Delete), ext(83)},
      {"Shift+Left stays Left", press(P::Left, kShift), ext(75)},
      {"Ctrl+Left", press(P::Left, kCtrl), ext(115)},
      {"Ctrl+Right", press(P::Right, kCtrl), ext(116)},
      {"Ctrl+End", press(P::End, kCtrl), ext(117)},
      {"Ctrl+PgDn", press(P::PageDown, kCtrl), ext(118)},
      {"Ctrl+Home", press(P::Home, kCtrl), ext(119)},
      {"Ctrl+PgUp", press(P::PageUp, kCtrl), ext(132)},
      {"Ctrl+Up: nothing", press(P::Up, kCtrl), std::nullopt},
      {"keypad 7, Num Lock off", press(P::Kp7), ext(71)},
      {"keypad 3, Num Lock off", press(P::Kp3), ext(81)},
      {"keypad 0, Num Lock off", press(P::Kp0), ext(82)},
      {"keypad point, Num Lock off", press(P::KpPeriod), ext(83)},
      {"Ctrl+keypad 4", press(P::Kp4, kCtrl), ext(115)},
      {"keypad 7, Num Lock on: text", press(P::Kp7, kNum), std::nullopt},
      {"Ctrl+A", press(P::A, kCtrl), chr(1)},
      {"Ctrl+Z", press(P::Z, kCtrl), chr(26)},
      {"Ctrl+Shift+C", press(P::C, kCtrl | kShift), chr(3)},
      // A Dvorak host: the key labelled S sits where QWERTY has O.
      {"Ctrl+letter by host layout", press(P::O, kCtrl, 's'), chr(19)},
      // A Russian host: the keycode is not Latin, the position decides.
      {"Ctrl+letter by position", press(P::Q, kCtrl, 0), chr(17)},
      {"Alt+Q", press(P::Q, kLeftAlt), ext(16)},
      {"Alt+M", press(P::M, kLeftAlt), ext(50)},
      {"Alt+1", press(P::Digit1, kLeftAlt), ext(120)},
      {"Alt+0", press(P::Digit0, kLeftAlt), ext(129)},
      {"AltGr+Q types text", press(P::Q, kRightAlt), std::nullopt},
      {"plain letter types text", press(P::A), std::nullopt},
      {"Shift+letter types text", press(P::A, kShift), std::nullopt},
      {"Space types text", press(P::Space), std::nullopt},
      {"Shift key alone", press(P::Unknown, kShift), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(key_map::bios_key(c.press), c.key) << c.what;
}

// Right Alt is left out because it serves as AltGr on many layouts, where it helps type a
// character. Shift and the lock keys do not make a chord either, even together.
TEST(IsChord, CtrlAndLeftAltButNotAltGr) {
  EXPECT_TRUE(key_map::is_chord(press(P::Digit1, kCtrl)));
  EXPECT_TRUE(key_map::is_chord(press(P::Digit1, kLeftAlt)));
  EXPECT_FALSE(key_map::is_chord(press(P::Digit1, kRightAlt)));
  EXPECT_FALSE(key_map::is_chord(press(P::Digit1, kShift | kCaps | kNum)));
}

// What a live keyboard puts in its buffer for a run of presses and texts.
struct Typed {
  LiveKeyboard keyboard;
  // Empties the buffer as it reads, so a second call returns just the keys queued since the first.
  // The layout test depends on this to compare in groups.
  std::vector<Key> keys() {
    std::vector<Key> out;
    while (const auto k = keyboard.take()) out.push_back(*k);
    return out;
  }
};

// None from key_down means no command for the host, not that no key was queued. The two takes at
// the end find Alt+F4 and F10 first, which shows that none of the hot keys before them left a key
// in the buffer.
TEST(LiveKeyboard, KeepsTheHotKeysForTheHost) {
  LiveKeyboard k;
  EXPECT_EQ(k.key_down(press(P::F12)), HostCommand::Screenshot);
  EXPECT_EQ(k.key_down(press(P::Enter, kLeftAlt)), HostCommand::Fullscreen);
  EXPECT_EQ(k.key_down(press(P::KpEnter, kRightAlt)), HostCommand::Fullscreen);
  EXPECT_EQ(k.key_down(press(P::F11)), HostCommand::LayoutToggled);
  EXPECT_TRUE(k.russian());
  KeyPress held = press(P::F11);
  // Marks the press as auto-repeat. Without this check, holding F11 would flip the layout back and
  // forth.
  held.repeat = true;
  EXPECT_EQ(k.key_down(held), HostCommand::None) << "a held toggle key toggles once";
  EXPECT_TRUE(k.russian());
  EXPECT_EQ(k.key_down(press(P::F4, kLeftAlt)), HostCommand::None) << "Alt+F4 is a program's key";
  EXPECT_EQ(k.key_down(press(P::F10)), HostCommand::None);
  EXPECT_EQ(k.take(), ext(107));
  EXPECT_EQ(k.take(), ext(68));
  EXPECT_TRUE(k.empty());
}

// The constructor flag turns kiosk mode on. Alt+Enter then gives neither a command nor a key,
// while the screenshot and layout keys work as usual.
TEST(LiveKeyboard, AKioskIgnoresTheFullScreenToggle) {
  LiveKeyboard k(true);
  EXPECT_EQ(k.key_down(press(P::Enter, kLeftAlt)), HostCommand::None);
  EXPECT_EQ(k.key_down(press(P::KpEnter, kRightAlt)), HostCommand::None);
  k.text_input("\r");  // nor does the press type an Enter
  EXPECT_TRUE(k.empty());
  EXPECT_EQ(k.key_down(press(P::F12)), HostCommand::Screenshot);
  EXPECT_EQ(k.key_down(press(P::F11)), HostCommand::LayoutToggled);
}

// The latest press decides what happens to the text after it. A gave no key, so "a" gets in; Enter
// already queued 13, so its "\r" is dropped and the program does not see Enter twice; the text
// after F12 is dropped too. end_of_events ends that link, so "б" is accepted although no press
// came before it, and arrives as its CP866 code 0xA1.
TEST(LiveKeyboard, TextFollowsOnlyPressesThatGaveNoKey) {
  Typed t;
  t.keyboard.key_down(press(P::A));  // a letter types through text input
  t.keyboard.text_input("a");
  t.keyboard.key_down(press(P::Enter));  // a key, and the text it may also report
  t.keyboard.text_input("\r");
  t.keyboard.key_down(press(P::F12));  // a hot key types nothing
  t.keyboard.text_input("x");
  t.keyboard.end_of_events();
  t.keyboard.text_input("б");  // an input method's text, apart from any key
  EXPECT_EQ(t.keys(), (std::vector<Key>{chr('a'), chr(13), chr(0xA1)}));
}

TEST(LiveKeyboard, HoldsFifteenKeys) {
  Typed t;
  // Twenty presses with nobody reading: the five beyond the buffer's size are lost, and the
  // earlier ones stay readable.
  for (int i = 0; i < 20; ++i) t.keyboard.key_down(press(P::Down));
  EXPECT_EQ(t.keys().size(), LiveKeyboard::kBufferSize);
}

TEST(LiveKeyboard, TheRussianLayoutCoversTheWholeKeyboard) {
  struct Row {
    int mods;
    std::u32string typed;
  };
  // The US keyboard's rows by position, typed in the Russian layout.
  const std::initializer_list<P> keys = {
      P::Grave,     P::Digit1,     P::Digit2, P::Digit3,      P::Digit4,
      P::Digit5,    P::Digit6,     P::Digit7, P::Digit8,      P::Digit9,
      P::Digit0,    P::Minus,      P::Equals, P::Q,           P::W,
      P::E,         P::R,          P::T,      P::Y,           P::U,
      P::I,         P::O,          P::P,      P::LeftBracket, P::RightBracket,
      P::Backslash, P::A,          P::S,      P::D,           P::F,
      P::G,         P::H,          P::J,      P::K,           P::L,
      P::Semicolon, P::Apostrophe, P::Z,      P::X,           P::C,
      P::V,         P::B,          P::N,      P::M,           P::Comma,
      P::Period,    P::Slash};
  for (const Row& row : {Row{0, U"ё1234567890-=йцукенгшщзхъ\\фывапролджэячсмитьбю."},
                         Row{kShift, U"Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪ/ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,"},
                         Row{kCaps, U"Ё1234567890-=ЙЦУКЕНГШЩЗХЪ\\ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ."}}) {
    // Stops the test on a miscounted row, since the loop below indexes typed once per key and
    // would run past its end.
    ASSERT_EQ(row.typed.size(), keys.size());
    // A fresh keyboard for each row starts in the Latin layout, so one F11 always lands in the
    // Russian one.
    Typed t;
    EXPECT_EQ(t.keyboard.key_down(press(P::F11)), HostCommand::LayoutToggled);
    std::vector<Key> expected;
    std::size_t i = 0;
    for (P key : keys) {
      t.keyboard.key_down(press(key, row.mods));
      t.keyboard.text_input("x");  // what the Latin host layout reports: dropped
      t.keyboard.end_of_events();
      // Every character in the rows needs a CP866 code, because the result is dereferenced
      // directly.
      expected.push_back(chr(*unicode_to_cp866(row.typed[i++])));
      // The buffer would overflow if all 47 keys were typed before reading. It is emptied and
      // compared at every fifteenth key, which makes three full groups and leaves two keys for the
      // check after the loop.
      if (expected.size() == LiveKeyboard::kBufferSize) {
        EXPECT_EQ(t.keys(), expected) << "mods " << row.mods << " up to key " << i;
        expected.clear();
      }
    }
    EXPECT_EQ(t.keys(), expected) << "mods " << row.mods;
  }
}

// Q with Ctrl still gives 17, its place in the Latin alphabet, and not a Cyrillic letter. Space
// has no Russian replacement, so its character still comes from the host's text, which must not be
// dropped here.
TEST(LiveKeyboard, RussianModeLeavesKeysAndChordsAlone) {
  Typed t;
  t.keyboard.key_down(press(P::F11));
  t.keyboard.key_down(press(P::Enter));
  t.keyboard.key_down(press(P::Q, kCtrl));
  t.keyboard.key_down(press(P::Space));
  t.keyboard.text_input(" ");
  EXPECT_EQ(t.keys(), (std::vector<Key>{chr(13), chr(17), chr(' ')}));
}

}  // namespace
}  // namespace parta
