// What tells one card-file program from the other: its record layout and
// field table, its three files and how the two keys are formed, and the texts
// that name them. No screen is needed to use it, so tools that read or write
// the card files share it with the programs. Texts are CP866.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/index_spec.h"
#include "parta/cp866.h"

namespace parta::cardfile {

// One field of the record and of the record window.
struct CardField {
  Cp866Text label;     // drawn left of the field's bar, e.g. "Код: "; may be " "
  Cp866Text title;     // the field's name in messages and header rows, e.g. "Код"
  int x = 0, y = 0;    // first character, inside the record window's interior
  int width = 0;       // longest text
  std::size_t offset;  // of the length byte in the record
};

// Key of a data record (status field first); the engine rebuilds and checks
// indexes with the same functions.
using RecordKey = std::string (*)(std::span<const std::uint8_t> record);

struct CardTexts {
  Cp866Text list_title;                      // the list window's title
  Cp866Text find_help;                       // help of the main menu's find item
  Cp866Text primary_item, primary_help;      // list order menu
  Cp866Text secondary_item, secondary_help;  // list order menu
  // Add and change commands.
  Cp866Text empty_key, duplicate_key, empty_required, key_in_use;
  Cp866Text not_found;  // find dialog, primary key
  // Walking from a found card: past the last and before the first entry, by each key.
  Cp866Text last_primary, last_secondary, first_primary, first_secondary;
};

struct CardDescription {
  const char* program;  // "phones"
  std::uint16_t record_size = 0;
  std::string data_file;
  IndexSpec primary, secondary;   // unique, with duplicates (in the current directory)
  std::vector<CardField> fields;  // in the record editor's order
  int primary_field = 0;          // the field whose text is the primary key
  int required_field = 0;         // must not be empty: the secondary key's field
  RecordKey primary_key = nullptr;
  RecordKey secondary_key = nullptr;
  // Find dialog: the primary key is looked up exactly (FindKey) or as the
  // first key at or after the typed text (SearchKey). Without a primary key
  // the find_fields are typed (Enter goes on to the next one, F2 ends) and
  // find_key forms the secondary key from their texts.
  bool exact_primary_search = true;
  std::vector<int> find_fields;
  std::string (*find_key)(const std::vector<std::string>& texts) = nullptr;
  // One line of the list, without its line end.
  std::string (*list_line)(std::span<const std::uint8_t> record) = nullptr;
  CardTexts texts;
};

// A record's bytes: the status field (0 in a live record) and the fields.
using Record = std::vector<std::uint8_t>;

constexpr std::size_t kStatusSize = 4;

// A zero record of the card's size.
Record EmptyRecord(const CardDescription& card);
// A field's text; a stored length above the field's width gives the width.
std::string FieldText(std::span<const std::uint8_t> record, const CardField& field);
// Stores the text, cut to the field's width.
void SetFieldText(std::span<std::uint8_t> record, const CardField& field, std::string_view text);

// All field texts in the table's order, and a record made of them (each text
// cut to its width, the status field 0).
std::vector<std::string> FieldTexts(const CardDescription& card,
                                    std::span<const std::uint8_t> record);
Record MakeRecord(const CardDescription& card, const std::vector<std::string>& texts);

// Only the 26 Latin small letters become capitals; Cyrillic and all other
// characters stay as they are.
char RaiseLatin(char c);
std::string RaiseLatin(std::string_view text);

// The characters the field editor accepts: printable ASCII and the CP866
// Cyrillic letters (32..126, 128..175, 224..241).
bool IsAllowedChar(std::uint8_t code);

}  // namespace parta::cardfile
