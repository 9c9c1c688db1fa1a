/*
 * Turns SDL key presses into the keys a DOS program reads: a character code, or code 0 with a scan
 * code for an extended key. bios_key() tries the fixed table, then the keypad table when Num Lock
 * is off, then Alt and Ctrl combinations. host_command() picks out the presses meant for the
 * window itself; the tables give no key for these, as F11 and F12 have no row and Enter's Alt
 * column is empty. Everything here depends on the press alone, with no state kept between calls.
 */
#include "key_map.h"

#include <array>

namespace parta::window {
namespace {

// Marks an empty table entry; pick() turns it into nullopt, so it does not reach the caller as a
// key.
constexpr Key kNone{};
constexpr Key ext(std::uint8_t scan) { return Key{0, scan}; }
constexpr Key chr(std::uint8_t code) { return Key{code, 0}; }

// What a key gives alone and with Shift, Ctrl or Alt (kNone: nothing).
struct KeyRow {
  SDL_Scancode scancode;
  Key plain, shift, ctrl, alt;
};

// clang-format off
constexpr std::array kKeyRows{
  //      key                     plain     shift     ctrl      alt
  KeyRow{SDL_SCANCODE_RETURN,    chr(13),  chr(13),  chr(10),  kNone},
  KeyRow{SDL_SCANCODE_KP_ENTER,  chr(13),  chr(13),  chr(10),  kNone},
  KeyRow{SDL_SCANCODE_ESCAPE,    chr(27),  chr(27),  chr(27),  kNone},
  KeyRow{SDL_SCANCODE_TAB,       chr(9),   ext(15),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_BACKSPACE, chr(8),   chr(8),   chr(127), kNone},
  KeyRow{SDL_SCANCODE_F1,        ext(59),  ext(84),  ext(94),  ext(104)},
  KeyRow{SDL_SCANCODE_F2,        ext(60),  ext(85),  ext(95),  ext(105)},
  KeyRow{SDL_SCANCODE_F3,        ext(61),  ext(86),  ext(96),  ext(106)},
  KeyRow{SDL_SCANCODE_F4,        ext(62),  ext(87),  ext(97),  ext(107)},
  KeyRow{SDL_SCANCODE_F5,        ext(63),  ext(88),  ext(98),  ext(108)},
  KeyRow{SDL_SCANCODE_F6,        ext(64),  ext(89),  ext(99),  ext(109)},
  KeyRow{SDL_SCANCODE_F7,        ext(65),  ext(90),  ext(100), ext(110)},
  KeyRow{SDL_SCANCODE_F8,        ext(66),  ext(91),  ext(101), ext(111)},
  KeyRow{SDL_SCANCODE_F9,        ext(67),  ext(92),  ext(102), ext(112)},
  KeyRow{SDL_SCANCODE_F10,       ext(68),  ext(93),  ext(103), ext(113)},
  KeyRow{SDL_SCANCODE_HOME,      ext(71),  ext(71),  ext(119), kNone},
  KeyRow{SDL_SCANCODE_UP,        ext(72),  ext(72),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_PAGEUP,    ext(73),  ext(73),  ext(132), kNone},
  KeyRow{SDL_SCANCODE_LEFT,      ext(75),  ext(75),  ext(115), kNone},
  KeyRow{SDL_SCANCODE_RIGHT,     ext(77),  ext(77),  ext(116), kNone},
  KeyRow{SDL_SCANCODE_END,       ext(79),  ext(79),  ext(117), kNone},
  KeyRow{SDL_SCANCODE_DOWN,      ext(80),  ext(80),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_PAGEDOWN,  ext(81),  ext(81),  ext(118), kNone},
  KeyRow{SDL_SCANCODE_INSERT,    ext(82),  ext(82),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_DELETE,    ext(83),  ext(83),  kNone,    kNone},
};

// The keypad with Num Lock off is a second cursor block; with Num Lock on it
// types digits, which arrive as text.
constexpr std::array kKeypadRows{
  KeyRow{SDL_SCANCODE_KP_7,      ext(71),  ext(71),  ext(119), kNone},
  KeyRow{SDL_SCANCODE_KP_8,      ext(72),  ext(72),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_KP_9,      ext(73),  ext(73),  ext(132), kNone},
  KeyRow{SDL_SCANCODE_KP_4,      ext(75),  ext(75),  ext(115), kNone},
  KeyRow{SDL_SCANCODE_KP_6,      ext(77),  ext(77),  ext(116), kNone},
  KeyRow{SDL_SCANCODE_KP_1,      ext(79),  ext(79),  ext(117), kNone},
  KeyRow{SDL_SCANCODE_KP_2,      ext(80),  ext(80),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_KP_3,      ext(81),  ext(81),  ext(118), kNone},
  KeyRow{SDL_SCANCODE_KP_0,      ext(82),  ext(82),  kNone,    kNone},
  KeyRow{SDL_SCANCODE_KP_PERIOD, ext(83),  ext(83),  kNone,    kNone},
};

// Scan codes of the letter keys by position (Alt+letter gives 0, scan).
struct LetterScan {
  SDL_Scancode scancode;
  std::uint8_t scan;
};
// Each keyboard row is a run of its own (16 to 25, 30 to 38, 44 to 50), while SDL numbers letters
// alphabetically, so a table is needed in place of a sum.
constexpr std::array kLetterScans{
  LetterScan{SDL_SCANCODE_Q, 16}, LetterScan{SDL_SCANCODE_W, 17}, LetterScan{SDL_SCANCODE_E, 18},
  LetterScan{SDL_SCANCODE_R, 19}, LetterScan{SDL_SCANCODE_T, 20}, LetterScan{SDL_SCANCODE_Y, 21},
  LetterScan{SDL_SCANCODE_U, 22}, LetterScan{SDL_SCANCODE_I, 23}, LetterScan{SDL_SCANCODE_O, 24},
  LetterScan{SDL_SCANCODE_P, 25}, LetterScan{SDL_SCANCODE_A, 30}, LetterScan{SDL_SCANCODE_S, 31},
  LetterScan{SDL_SCANCODE_D, 32}, LetterScan{SDL_SCANCODE_F, 33}, LetterScan{SDL_SCANCODE_G, 34},
  LetterScan{SDL_SCANCODE_H, 35}, LetterScan{SDL_SCANCODE_J, 36}, LetterScan{SDL_SCANCODE_K, 37},
  LetterScan{SDL_SCANCODE_L, 38}, LetterScan{SDL_SCANCODE_Z, 44}, LetterScan{SDL_SCANCODE_X, 45},
  LetterScan{SDL_SCANCODE_C, 46}, LetterScan{SDL_SCANCODE_V, 47}, LetterScan{SDL_SCANCODE_B, 48},
  LetterScan{SDL_SCANCODE_N, 49}, LetterScan{SDL_SCANCODE_M, 50},
};
// clang-format on

constexpr std::uint16_t kShift = KMOD_SHIFT;
// This mask and the next hold the left and the right key's bits; a test with & is true when either
// is down.
constexpr std::uint16_t kCtrl = KMOD_CTRL;
constexpr std::uint16_t kAlt = KMOD_ALT;

template <std::size_t N>
const KeyRow* find_row(const std::array<KeyRow, N>& rows, SDL_Scancode scancode) {
  for (const KeyRow& row : rows)
    if (row.scancode == scancode) return &row;
  // Null means the key has no row, unlike a row whose column is kNone: bios_key() goes on
  // searching after the first and stops at the second.
  return nullptr;
}

// Alt wins over Ctrl, Ctrl over Shift, as on the BIOS keyboard.
std::optional<Key> pick(const KeyRow& row, std::uint16_t mod) {
  Key k = row.plain;
  // The strongest modifier decides alone, even when its column is empty: Ctrl+Alt+F1 gives scan
  // code 104, and Alt+Home gives nothing instead of falling back to plain Home.
  if (mod & kAlt) {
    k = row.alt;
  } else if (mod & kCtrl) {
    k = row.ctrl;
  } else if (mod & kShift) {
    k = row.shift;
  }
  if (k == kNone) return std::nullopt;
  return k;
}

// The letter of a key: by the host layout when it is a Latin letter, else by
// position (a Cyrillic host layout still gives Ctrl+letters).
std::optional<int> letter_index(const KeyPress& press) {
  // SDLK_a to SDLK_z are the ASCII codes, so the result is 0 to 25. On a French layout the key in
  // the Q position has the symbol "a" and counts as A.
  if (press.sym >= SDLK_a && press.sym <= SDLK_z) return press.sym - SDLK_a;
  if (press.scancode >= SDL_SCANCODE_A && press.scancode <= SDL_SCANCODE_Z)
    return press.scancode - SDL_SCANCODE_A;
  return std::nullopt;
}

// Goes by position alone, whatever the host layout. SDL places 0 after 9, so Alt+0 gives 120 + 9 =
// 129.
std::optional<Key> alt_key(const KeyPress& press) {
  for (const LetterScan& l : kLetterScans)
    if (l.scancode == press.scancode) return ext(l.scan);
  // Alt+1 ... Alt+9, Alt+0: 120 ... 129.
  if (press.scancode >= SDL_SCANCODE_1 && press.scancode <= SDL_SCANCODE_0)
    return ext(static_cast<std::uint8_t>(120 + (press.scancode - SDL_SCANCODE_1)));
  return std::nullopt;
}

}  // namespace

HostCommand host_command(const KeyPress& press) {
  switch (press.scancode) {
    // F11 and F12 act whatever modifiers are held.
    case SDL_SCANCODE_F11:
      return HostCommand::ToggleLayout;
    case SDL_SCANCODE_F12:
      return HostCommand::Screenshot;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // Without Alt, Enter is left to the program, and bios_key() gives 13 for it, or 10 with
      // Ctrl.
      return (press.mod & kAlt) ? HostCommand::Fullscreen : HostCommand::None;
    default:
      return HostCommand::None;
  }
}

// Right Alt alone is no chord: on many layouts it is AltGr and types characters.
bool is_chord(const KeyPress& press) { return (press.mod & (kCtrl | KMOD_LALT)) != 0; }

std::optional<Key> bios_key(const KeyPress& press) {
  // A row found here settles the press, even when pick() returns nothing.
  if (const KeyRow* row = find_row(kKeyRows, press.scancode)) return pick(*row, press.mod);
  // With Num Lock on, a keypad digit passes all the steps below and gives no key here, so it is
  // not entered twice when its text arrives.
  if (!(press.mod & KMOD_NUM))
    if (const KeyRow* row = find_row(kKeypadRows, press.scancode)) return pick(*row, press.mod);
  // Tested before Ctrl, in the same order as pick(): Ctrl+left Alt+C gives scan code 46, not code
  // 3.
  if (press.mod & KMOD_LALT) return alt_key(press);
  if (press.mod & kCtrl) {
    // Ctrl+A is 1 and Ctrl+Z is 26: C has index 2 and gives 3.
    if (const auto i = letter_index(press)) return chr(static_cast<std::uint8_t>(*i + 1));
  }
  // Plain and shifted letters end here: which character they type is for the host layout to say.
  return std::nullopt;
}

}  // namespace parta::window
