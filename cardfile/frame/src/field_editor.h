// The one-line field editor and the record editor that runs it over all
// fields of a record. Both write in black on white inside the record window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "parta/cardfile/card.h"
#include "parta/keys.h"

namespace parta::cardfile {

// The keys that end an editor.
class KeySet {
 public:
  KeySet(std::initializer_list<PressedKey> keys);
  bool Has(PressedKey key) const;

 private:
  std::uint64_t bits_[8] = {};  // ordinary keys 0..255, then extended ones
};

// Edits text (CP866, at most width characters) at column x, row y of the
// current window until a key of `terminating` (Latin small letters raised
// before the test) and gives that key. An extended key types the character
// 128 + its scan code when that is one (32..175, 224..241). The first character typed replaces
// the whole text; after any other key typing inserts. *edited, when given,
// becomes true at the first key that changes the text.
PressedKey EditField(std::string& text, int width, int x, int y, const KeySet& terminating,
                     bool* edited = nullptr);

// Runs the field editor over the record's fields from start_field: Up and
// Ctrl-E go to the previous field, Down, Tab, Enter and Ctrl-X to the next
// (both wrap around). Ends on F2 or Esc in any field and on Enter in the last
// one, and gives that key. *edited as in EditField, for any field.
PressedKey EditRecord(const CardDescription& card, std::span<std::uint8_t> record, int start_field,
                      bool* edited = nullptr);

// While a form is open: closing the window asks first once `typed` is true
// (a card typed and not stored yet), and ends at once otherwise.
class AskOnCloseWhileTyped {
 public:
  explicit AskOnCloseWhileTyped(const bool& typed);
  ~AskOnCloseWhileTyped();
  AskOnCloseWhileTyped(const AskOnCloseWhileTyped&) = delete;
  AskOnCloseWhileTyped& operator=(const AskOnCloseWhileTyped&) = delete;
};

}  // namespace parta::cardfile
