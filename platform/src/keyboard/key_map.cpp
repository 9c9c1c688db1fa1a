/*
 * Turns a key press into a BIOS-style pair of character and scan code, and separately into the
 * character the Russian layout types. bios_key asks the fixed key rows first, then the keypad rows
 * if Num Lock is off, then the Alt codes, then Ctrl with a letter; the first table that holds the
 * position decides. Plain letters and digits match none of these and give nullopt. russian_char
 * uses its own table and looks only at Shift and Caps Lock. The tables are constant and nothing is
 * remembered between presses.
 */
#include "keyboard/key_map.h"

#include <array>

namespace parta::key_map {
namespace {

using P = KeyPosition;

// The all-zero pair means that a key gives nothing; pick turns it into nullopt, so no row can use
// it as a real code.
constexpr Key kNone{};
// Extended keys have character 0 and are told apart by the scan code: F1 is {0, 59}. chr does the
// reverse and leaves the scan code 0, so Enter is {13, 0}.
constexpr Key ext(std::uint8_t scan) { return Key{0, scan}; }
constexpr Key chr(std::uint8_t code) { return Key{code, 0}; }

// What a key gives alone and with Shift, Ctrl or Alt (kNone: nothing).
struct KeyRow {
  KeyPosition position;
  Key plain, shift, ctrl, alt;
};

// clang-format off
constexpr std::array kKeyRows{
  //      key              plain     shift     ctrl      alt
  KeyRow{P::Enter,        chr(13),  chr(13),  chr(10),  kNone},
  KeyRow{P::KpEnter,      chr(13),  chr(13),  chr(10),  kNone},
  KeyRow{P::Escape,       chr(27),  chr(27),  chr(27),  kNone},
  KeyRow{P::Tab,          chr(9),   ext(15),  kNone,    kNone},
  KeyRow{P::Backspace,    chr(8),   chr(8),   chr(127), kNone},
  KeyRow{P::F1,           ext(59),  ext(84),  ext(94),  ext(104)},
  KeyRow{P::F2,           ext(60),  ext(85),  ext(95),  ext(105)},
  KeyRow{P::F3,           ext(61),  ext(86),  ext(96),  ext(106)},
  KeyRow{P::F4,           ext(62),  ext(87),  ext(97),  ext(107)},
  KeyRow{P::F5,           ext(63),  ext(88),  ext(98),  ext(108)},
  KeyRow{P::F6,           ext(64),  ext(89),  ext(99),  ext(109)},
  KeyRow{P::F7,           ext(65),  ext(90),  ext(100), ext(110)},
  KeyRow{P::F8,           ext(66),  ext(91),  ext(101), ext(111)},
  KeyRow{P::F9,           ext(67),  ext(92),  ext(102), ext(112)},
  KeyRow{P::F10,          ext(68),  ext(93),  ext(103), ext(113)},
  KeyRow{P::Home,         ext(71),  ext(71),  ext(119), kNone},
  KeyRow{P::Up,           ext(72),  ext(72),  kNone,    kNone},
  KeyRow{P::PageUp,       ext(73),  ext(73),  ext(132), kNone},
  KeyRow{P::Left,         ext(75),  ext(75),  ext(115), kNone},
  KeyRow{P::Right,        ext(77),  ext(77),  ext(116), kNone},
  KeyRow{P::End,          ext(79),  ext(79),  ext(117), kNone},
  KeyRow{P::Down,         ext(80),  ext(80),  kNone,    kNone},
  KeyRow{P::PageDown,     ext(81),  ext(81),  ext(118), kNone},
  KeyRow{P::Insert,       ext(82),  ext(82),  kNone,    kNone},
  KeyRow{P::Delete,       ext(83),  ext(83),  kNone,    kNone},
};

// The keypad with Num Lock off is a second cursor block; with Num Lock on it
// types digits, which arrive as text.
constexpr std::array kKeypadRows{
  KeyRow{P::Kp7,          ext(71),  ext(71),  ext(119), kNone},
  KeyRow{P::Kp8,          ext(72),  ext(72),  kNone,    kNone},
  KeyRow{P::Kp9,          ext(73),  ext(73),  ext(132), kNone},
  KeyRow{P::Kp4,          ext(75),  ext(75),  ext(115), kNone},
  KeyRow{P::Kp6,          ext(77),  ext(77),  ext(116), kNone},
  KeyRow{P::Kp1,          ext(79),  ext(79),  ext(117), kNone},
  KeyRow{P::Kp2,          ext(80),  ext(80),  kNone,    kNone},
  KeyRow{P::Kp3,          ext(81),  ext(81),  ext(118), kNone},
  KeyRow{P::Kp0,          ext(82),  ext(82),  kNone,    kNone},
  KeyRow{P::KpPeriod,     ext(83),  ext(83),  kNone,    kNone},
};

// The letter keys with their letter and BIOS scan code (Alt+letter gives 0, scan).
struct LetterKey {
  KeyPosition position;
  char letter;
  std::uint8_t scan;
};
// The scan codes follow the physical rows, not the alphabet: Q to P are 16 to 25, A to L 30 to 38
// and Z to M 44 to 50.
constexpr std::array kLetterKeys{
  LetterKey{P::Q, 'q', 16}, LetterKey{P::W, 'w', 17}, LetterKey{P::E, 'e', 18},
  LetterKey{P::R, 'r', 19}, LetterKey{P::T, 't', 20}, LetterKey{P::Y, 'y', 21},
  LetterKey{P::U, 'u', 22}, LetterKey{P::I, 'i', 23}, LetterKey{P::O, 'o', 24},
  LetterKey{P::P, 'p', 25}, LetterKey{P::A, 'a', 30}, LetterKey{P::S, 's', 31},
  LetterKey{P::D, 'd', 32}, LetterKey{P::F, 'f', 33}, LetterKey{P::G, 'g', 34},
  LetterKey{P::H, 'h', 35}, LetterKey{P::J, 'j', 36}, LetterKey{P::K, 'k', 37},
  LetterKey{P::L, 'l', 38}, LetterKey{P::Z, 'z', 44}, LetterKey{P::X, 'x', 45},
  LetterKey{P::C, 'c', 46}, LetterKey{P::V, 'v', 47}, LetterKey{P::B, 'b', 48},
  LetterKey{P::N, 'n', 49}, LetterKey{P::M, 'm', 50},
};

// The order matters: alt_key adds the index to 120, so Digit0 has to stand last to give 129.
constexpr std::array kDigitKeys{P::Digit1, P::Digit2, P::Digit3, P::Digit4, P::Digit5,
                                P::Digit6, P::Digit7, P::Digit8, P::Digit9, P::Digit0};

// The Russian layout: what each key types alone and with Shift; `letter`
// keys follow Caps Lock as well.
struct RussianKey {
  KeyPosition position;
  char32_t plain, shift;
  // Set for the keys whose two characters are the cases of one letter; the others ignore Caps
  // Lock.
  bool letter;
};
// A position should appear once, since russian_char stops at the first match.
constexpr std::array kRussianKeys{
  RussianKey{P::Grave,        U'ё', U'Ё', true},
  RussianKey{P::Digit1,       U'1', U'!', false},
  RussianKey{P::Digit2,       U'2', U'"', false},
  RussianKey{P::Digit3,       U'3', U'№', false},
  RussianKey{P::Digit4,       U'4', U';', false},
  RussianKey{P::Digit5,       U'5', U'%', false},
  RussianKey{P::Digit6,       U'6', U':', false},
  RussianKey{P::Digit7,       U'7', U'?', false},
  RussianKey{P::Digit8,       U'8', U'*', false},
  RussianKey{P::Digit9,       U'9', U'(', false},
  RussianKey{P::Digit0,       U'0', U')', false},
  RussianKey{P::Minus,        U'-', U'_', false},
  RussianKey{P::Equals,       U'=', U'+', false},
  RussianKey{P::Q,            U'й', U'Й', true},
  RussianKey{P::W,            U'ц', U'Ц', true},
  RussianKey{P::E,            U'у', U'У', true},
  RussianKey{P::R,            U'к', U'К', true},
  RussianKey{P::T,            U'е', U'Е', true},
  RussianKey{P::Y,            U'н', U'Н', true},
  RussianKey{P::U,            U'г', U'Г', true},
  RussianKey{P::I,            U'ш', U'Ш', true},
  RussianKey{P::O,            U'щ', U'Щ', true},
  RussianKey{P::P,            U'з', U'З', true},
  RussianKey{P::LeftBracket,  U'х', U'Х', true},
  RussianKey{P::RightBracket, U'ъ', U'Ъ', true},
  RussianKey{P::Backslash,    U'\\', U'/', false},
  RussianKey{P::A,            U'ф', U'Ф', true},
  RussianKey{P::S,            U'ы', U'Ы', true},
  RussianKey{P::D,            U'в', U'В', true},
  RussianKey{P::F,            U'а', U'А', true},
  RussianKey{P::G,            U'п', U'П', true},
  RussianKey{P::H,            U'р', U'Р', true},
  RussianKey{P::J,            U'о', U'О', true},
  RussianKey{P::K,            U'л', U'Л', true},
  RussianKey{P::L,            U'д', U'Д', true},
  RussianKey{P::Semicolon,    U'ж', U'Ж', true},
  RussianKey{P::Apostrophe,   U'э', U'Э', true},
  RussianKey{P::Z,            U'я', U'Я', true},
  RussianKey{P::X,            U'ч', U'Ч', true},
  RussianKey{P::C,            U'с', U'С', true},
  RussianKey{P::V,            U'м', U'М', true},
  RussianKey{P::B,            U'и', U'И', true},
  RussianKey{P::N,            U'т', U'Т', true},
  RussianKey{P::M,            U'ь', U'Ь', true},
  RussianKey{P::Comma,        U'б', U'Б', true},
  RussianKey{P::Period,       U'ю', U'Ю', true},
  RussianKey{P::Slash,        U'.', U',', false},
};
// clang-format on

template <std::size_t N>
const KeyRow* find_row(const std::array<KeyRow, N>& rows, KeyPosition position) {
  for (const KeyRow& row : rows)
    if (row.position == position) return &row;
  return nullptr;
}

const LetterKey* find_letter(KeyPosition position) {
  for (const LetterKey& l : kLetterKeys)
    if (l.position == position) return &l;
  return nullptr;
}

// Alt wins over Ctrl, Ctrl over Shift, as on the BIOS keyboard.
std::optional<Key> pick(const KeyRow& row, const KeyModifiers& mods) {
  // The modifier picks one column and there is no way back to the plain one: Ctrl+Up has kNone in
  // its column and gives nothing, not the plain Up code.
  Key k = row.plain;
  if (mods.alt()) {
    k = row.alt;
  } else if (mods.ctrl) {
    k = row.ctrl;
  } else if (mods.shift) {
    k = row.shift;
  }
  if (k == kNone) return std::nullopt;
  return k;
}

// The letter of a key: by the host layout when it is a Latin letter, else by
// position (a Cyrillic host layout still gives Ctrl+letters).
std::optional<char> letter_of(const KeyPress& press) {
  // Only lower-case a to z is accepted, which keeps the subtraction in bios_key within 1 to 26. A
  // host layout with 'a' at position Q therefore gives Ctrl+A there, not Ctrl+Q.
  if (press.host_letter && *press.host_letter >= 'a' && *press.host_letter <= 'z')
    return press.host_letter;
  if (const LetterKey* l = find_letter(press.position)) return l->letter;
  return std::nullopt;
}

std::optional<Key> alt_key(const KeyPress& press) {
  // Alt codes go by position alone and ignore host_letter, because the scan code belongs to the
  // physical key: position Q gives {0, 16} under any host layout.
  if (const LetterKey* l = find_letter(press.position)) return ext(l->scan);
  // Alt+1 ... Alt+9, Alt+0: 120 ... 129.
  for (std::size_t i = 0; i < kDigitKeys.size(); ++i)
    if (kDigitKeys[i] == press.position) return ext(static_cast<std::uint8_t>(120 + i));
  return std::nullopt;
}

}  // namespace

// Right Alt alone does not make a chord, in step with bios_key, which reaches alt_key only through
// left_alt.
bool is_chord(const KeyPress& press) { return press.mods.ctrl || press.mods.left_alt; }

std::optional<Key> bios_key(const KeyPress& press) {
  // A row found here is final even when pick gives nullopt: Alt+Tab ends at this line and is not
  // tried further down.
  if (const KeyRow* row = find_row(kKeyRows, press.position)) return pick(*row, press.mods);
  // With Num Lock on, the keypad digits fall through and end as nullopt, since no later table has
  // their positions. KpEnter is in kKeyRows and so works in both states.
  if (!press.mods.num_lock)
    if (const KeyRow* row = find_row(kKeypadRows, press.position)) return pick(*row, press.mods);
  // Left Alt is tested before Ctrl, so Ctrl+Alt+Q gives the Alt code {0, 16} and not the control
  // code 17.
  if (press.mods.left_alt) return alt_key(press);
  // Ctrl+C gives 'c' - 'a' + 1 = 3. Ctrl+M gives 13, the same pair as Enter, so a program cannot
  // tell them apart by the code. Ctrl with a digit finds no letter and gives nullopt.
  if (press.mods.ctrl)
    if (const auto letter = letter_of(press))
      return chr(static_cast<std::uint8_t>(*letter - 'a' + 1));
  return std::nullopt;
}

std::optional<char32_t> russian_char(const KeyPress& press) {
  // Ctrl and Alt are not looked at, so a chord on one of these keys still yields its character;
  // is_chord is the function that tells chords apart.
  for (const RussianKey& k : kRussianKeys) {
    if (k.position != press.position) continue;
    // For letters Shift and Caps Lock cancel out: either one alone gives the capital, both
    // together the small letter. With only Caps Lock on, position Q gives 'Й' but Digit1 still
    // gives '1'.
    const bool upper = k.letter ? press.mods.shift != press.mods.caps_lock : press.mods.shift;
    return upper ? k.shift : k.plain;
  }
  // Keys outside the table, such as Enter or the keypad, type no character here.
  return std::nullopt;
}

}  // namespace parta::key_map
