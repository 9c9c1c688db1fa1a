/*
 * Converts between a record's raw bytes and its field texts, each stored as a length byte followed
 * by the characters. FieldText and SetFieldText handle one field; FieldTexts and MakeRecord apply
 * them along the card's field table. EmptyRecord's zero bytes already mean empty texts and a live
 * status.
 */
#include "parta/cardfile/card.h"

#include <algorithm>

namespace parta::cardfile {

Record EmptyRecord(const CardDescription& card) { return Record(card.record_size, 0); }

std::string FieldText(std::span<const std::uint8_t> record, const CardField& field) {
  if (field.offset >= record.size()) return {};
  // The record's end limits the text as well as the width: with 20 bytes, offset 14 and width 10,
  // a stored length of 200 gives 5 characters. The offset test above keeps the subtraction from
  // wrapping.
  const std::size_t room =
      std::min(static_cast<std::size_t>(field.width), record.size() - field.offset - 1);
  const std::size_t length = std::min<std::size_t>(record[field.offset], room);
  const auto* first = reinterpret_cast<const char*>(record.data() + field.offset + 1);
  return std::string(first, length);
}

// The field must lie wholly inside the record, which is not checked here. Bytes behind a shorter
// new text keep their old values.
void SetFieldText(std::span<std::uint8_t> record, const CardField& field, std::string_view text) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(field.width));
  record[field.offset] = static_cast<std::uint8_t>(length);
  std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), length,
              record.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

std::vector<std::string> FieldTexts(const CardDescription& card,
                                    std::span<const std::uint8_t> record) {
  std::vector<std::string> texts;
  for (const CardField& f : card.fields) texts.push_back(FieldText(record, f));
  return texts;
}

Record MakeRecord(const CardDescription& card, const std::vector<std::string>& texts) {
  Record record = EmptyRecord(card);
  // Missing texts leave their fields empty; surplus ones are ignored.
  for (std::size_t i = 0; i < card.fields.size() && i < texts.size(); ++i)
    SetFieldText(record, card.fields[i], texts[i]);
  return record;
}

char RaiseLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string RaiseLatin(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = RaiseLatin(c);
  return out;
}

bool IsAllowedChar(std::uint8_t code) {
  return (code >= 32 && code <= 126) || (code >= 128 && code <= 175) ||
         (code >= 224 && code <= 241);
}

}  // namespace parta::cardfile
