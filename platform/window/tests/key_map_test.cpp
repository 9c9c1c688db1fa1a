/*
 * Checks how a key press from SDL becomes a BIOS key, a command for the host, or neither. Presses
 * are built by hand from a scancode, modifier bits and a keycode, so no window or event queue
 * takes part. The large table goes through bios_key, where an empty result means the press gives
 * no BIOS key, for example because it types text. The smaller tests put presses of the same shape
 * through host_command and is_chord.
 */
#include "key_map.h"

#include <gtest/gtest.h>

namespace parta::window {
namespace {

// Num Lock as a modifier bit. Without it in mod, the keypad digits are expected to act as
// navigation keys: 7 gives 71, the same as Home.
constexpr std::uint16_t kNum = KMOD_NUM;

KeyPress press(SDL_Scancode sc, std::uint16_t mod = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN) {
  // The macro sets bit 30 on the scancode, so A (scancode 4) becomes 0x40000004 and not 'a'. The
  // plain Ctrl+letter cases therefore carry no Latin keycode and rest on the position; a case
  // about the host's layout has to pass sym itself.
  if (sym == SDLK_UNKNOWN) sym = SDL_SCANCODE_TO_KEYCODE(sc);
  return KeyPress{sc, sym, mod};
}

struct Case {
  const char* what;
  KeyPress press;
  std::optional<Key> key;
};

// An extended key: code 0 sets it apart from a character, and scan tells which key it is.
constexpr Key ext(std::uint8_t scan) { return Key{0, scan}; }
constexpr Key chr(std::uint8_t code) { return Key{code, 0}; }

// Function keys come in blocks of ten: plain from 59, Shift from 84, Ctrl from 94, Alt from 104.
// F5 with Alt is thus 104 + 4 = 108, even with Ctrl and Shift held. Ctrl+letter gives the letter's
// place in the alphabet, so S is 19. Alt+digit runs from 120 for 1 to 129 for 0, which comes after
// 9.
TEST(BiosKey, MapsKeysThatTypeNoText) {
  const Case cases[] = {
      {"Enter", press(SDL_SCANCODE_RETURN), chr(13)},
      {"keypad Enter", press(SDL_SCANCODE_KP_ENTER, kNum), chr(13)},
      {"Esc", press(SDL_SCANCODE_ESCAPE), chr(27)},
      {"Tab", press(SDL_SCANCODE_TAB), chr(9)},
      {"Shift+Tab", press(SDL_SCANCODE_TAB, KMOD_LSHIFT), ext(15)},
      {"Backspace", press(SDL_SCANCODE_BACKSPACE), chr(8)},
      {"F1", press(SDL_SCANCODE_F1), ext(59)},
      {"F10", press(SDL_SCANCODE_F10), ext(68)},
      {"Shift+F1", press(SDL_SCANCODE_F1, KMOD_RSHIFT), ext(84)},
      {"Shift+F10", press(SDL_SCANCODE_F10, KMOD_LSHIFT), ext(93)},
      {"Ctrl+F1", press(SDL_SCANCODE_F1, KMOD_LCTRL), ext(94)},
      {"Ctrl+F2", press(SDL_SCANCODE_F2, KMOD_LCTRL), ext(95)},
      {"Ctrl+F10", press(SDL_SCANCODE_F10, KMOD_RCTRL), ext(103)},
      {"Alt+F1", press(SDL_SCANCODE_F1, KMOD_LALT), ext(104)},
      {"Alt+F4 is a key", press(SDL_SCANCODE_F4, KMOD_LALT), ext(107)},
      {"right Alt+F10", press(SDL_SCANCODE_F10, KMOD_RALT), ext(113)},
      {"Alt wins over Ctrl and Shift", press(SDL_SCANCODE_F5, KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT),
       ext(108)},
      {"Home", press(SDL_SCANCODE_HOME), ext(71)},
      {"Up", press(SDL_SCANCODE_UP), ext(72)},
      {"PgUp", press(SDL_SCANCODE_PAGEUP), ext(73)},
      {"Left", press(SDL_SCANCODE_LEFT), ext(75)},
      {"Right", press(SDL_SCANCODE_RIGHT), ext(77)},
      {"End", press(SDL_SCANCODE_END), ext(79)},
      {"Down", press(SDL_SCANCODE_DOWN), ext(80)},
      {"PgDn", press(SDL_SCANCODE_PAGEDOWN), ext(81)},
      {"Ins", press(SDL_SCANCODE_INSERT), ext(82)},
      {"Del", press(SDL_SCANCODE_DELETE), ext(83)},
      {"Shift+Left stays Left", press(SDL_SCANCODE_LEFT, KMOD_LSHIFT), ext(75)},
      {"Ctrl+Left", press(SDL_SCANCODE_LEFT, KMOD_LCTRL), ext(115)},
      {"Ctrl+Right", press(SDL_SCANCODE_RIGHT, KMOD_LCTRL), ext(116)},
      {"Ctrl+End", press(SDL_SCANCODE_END, KMOD_LCTRL), ext(117)},
      {"Ctrl+PgDn", press(SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL), ext(118)},
      {"Ctrl+Home", press(SDL_SCANCODE_HOME, KMOD_LCTRL), ext(119)},
      {"Ctrl+PgUp", press(SDL_SCANCODE_PAGEUP, KMOD_LCTRL), ext(132)},
      {"Ctrl+Up: nothing", press(SDL_SCANCODE_UP, KMOD_LCTRL), std::nullopt},
      {"keypad 7, Num Lock off", press(SDL_SCANCODE_KP_7), ext(71)},
      {"keypad 3, Num Lock off", press(SDL_SCANCODE_KP_3), ext(81)},
      {"keypad 0, Num Lock off", press(SDL_SCANCODE_KP_0), ext(82)},
      {"keypad point, Num Lock off", press(SDL_SCANCODE_KP_PERIOD), ext(83)},
      {"Ctrl+keypad 4", press(SDL_SCANCODE_KP_4, KMOD_LCTRL), ext(115)},
      {"keypad 7, Num Lock on: text", press(SDL_SCANCODE_KP_7, kNum), std::nullopt},
      {"Ctrl+A", press(SDL_SCANCODE_A, KMOD_LCTRL), chr(1)},
      {"Ctrl+Z", press(SDL_SCANCODE_Z, KMOD_RCTRL), chr(26)},
      {"Ctrl+Shift+C", press(SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT), chr(3)},
      // A Dvorak host: the key labelled S sits where QWERTY has O.
      {"Ctrl+letter by host layout", press(SDL_SCANCODE_O, KMOD_LCTRL, SDLK_s), chr(19)},
      // A Russian host: the keycode is not Latin, the position decides.
      {"Ctrl+letter by position", press(SDL_SCANCODE_Q, KMOD_LCTRL, 0x439), chr(17)},
      {"Alt+Q", press(SDL_SCANCODE_Q, KMOD_LALT), ext(16)},
      {"Alt+M", press(SDL_SCANCODE_M, KMOD_LALT), ext(50)},
      {"Alt+1", press(SDL_SCANCODE_1, KMOD_LALT), ext(120)},
      {"Alt+0", press(SDL_SCANCODE_0, KMOD_LALT), ext(129)},
      {"AltGr+Q types text", press(SDL_SCANCODE_Q, KMOD_RALT), std::nullopt},
      {"plain letter types text", press(SDL_SCANCODE_A), std::nullopt},
      {"Shift+letter types text", press(SDL_SCANCODE_A, KMOD_LSHIFT), std::nullopt},
      {"Space types text", press(SDL_SCANCODE_SPACE), std::nullopt},
      {"Shift key alone", press(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), std::nullopt},
  };
  // EXPECT lets the loop go on after a mismatch, so one run names each row that fails.
  for (const Case& c : cases) EXPECT_EQ(bios_key(c.press), c.key) << c.what;
}

TEST(HostCommand, KeepsItsOwnKeys) {
  EXPECT_EQ(host_command(press(SDL_SCANCODE_F11)), HostCommand::ToggleLayout);
  EXPECT_EQ(host_command(press(SDL_SCANCODE_F12)), HostCommand::Screenshot);
  EXPECT_EQ(host_command(press(SDL_SCANCODE_RETURN, KMOD_LALT)), HostCommand::Fullscreen);
  // Either Alt and either Enter will do for full screen.
  EXPECT_EQ(host_command(press(SDL_SCANCODE_KP_ENTER, KMOD_RALT)), HostCommand::Fullscreen);
  EXPECT_EQ(host_command(press(SDL_SCANCODE_RETURN)), HostCommand::None);
  // This press is left to the program: the table above expects BIOS key 107 for it.
  EXPECT_EQ(host_command(press(SDL_SCANCODE_F4, KMOD_LALT)), HostCommand::None);
  EXPECT_EQ(host_command(press(SDL_SCANCODE_F10)), HostCommand::None);
}

TEST(IsChord, CtrlAndLeftAltButNotAltGr) {
  EXPECT_TRUE(is_chord(press(SDL_SCANCODE_1, KMOD_LCTRL)));
  EXPECT_TRUE(is_chord(press(SDL_SCANCODE_1, KMOD_LALT)));
  // Right Alt serves as AltGr and may be typing a character, so it must not count as a chord.
  EXPECT_FALSE(is_chord(press(SDL_SCANCODE_1, KMOD_RALT)));
  // Lock bits stay set in mod while the lock is on, so they must not turn ordinary typing into a
  // chord.
  EXPECT_FALSE(is_chord(press(SDL_SCANCODE_1, KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM)));
}

}  // namespace
}  // namespace parta::window
