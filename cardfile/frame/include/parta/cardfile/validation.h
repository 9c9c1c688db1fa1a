// The add command's checks of a whole record, usable without a screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/card.h"
#include "parta/cp866.h"

namespace parta::cardfile {

enum class Refusal {
  kNone,
  kEmptyKey,       // the primary key field is empty
  kDuplicateKey,   // the first index holds the key already
  kEmptyRequired,  // the required field is empty
  kTooLong,        // a text longer than its field's width
  kBadCharacter,   // a character the field editor does not accept
};

struct Verdict {
  Refusal refusal = Refusal::kNone;
  int field = 0;      // the field the record editor starts again at
  Cp866Text message;  // without the message line's prefix
  bool ok() const { return refusal == Refusal::kNone; }
};

// Is this primary key in the first index?
using KeyInUse = std::function<bool(const std::string& key)>;

// The checks in the add command's order: empty primary key, duplicate primary
// key, empty required field; then, for texts that did not come through the
// field editor, each field's length and characters in the table's order.
// texts: one per field, CP866.
Verdict ValidateRecord(const CardDescription& card, const std::vector<std::string>& texts,
                       const KeyInUse& key_in_use);

}  // namespace parta::cardfile
