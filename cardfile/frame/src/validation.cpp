/*
 * Checks the texts of a record in a fixed order and returns the first refusal: empty key, key in
 * use, empty required field, too long, bad character. The order decides which message appears when
 * several things are wrong at once.
 */
#include "parta/cardfile/validation.h"

#include <algorithm>

#include "parta/cp866.h"

namespace parta::cardfile {
namespace {

Verdict Refuse(Refusal refusal, int field, Cp866Text message) {
  return {refusal, field, std::move(message)};
}

Cp866Text Quoted(const Cp866Text& title) { return "\"" + title + "\""; }

}  // namespace

Verdict ValidateRecord(const CardDescription& card, const std::vector<std::string>& texts,
                       const KeyInUse& key_in_use) {
  // A list shorter than the card's fields reads as empty texts at its end, never out of range.
  const auto text = [&](int field) -> std::string {
    const auto i = static_cast<std::size_t>(field);
    return i < texts.size() ? texts[i] : std::string();
  };
  const CardTexts& t = card.texts;
  if (text(card.primary_field).empty()) return Refuse(Refusal::kEmptyKey, 0, t.empty_key);
  const Record record = MakeRecord(card, texts);
  // The key is taken from a built record, in the form the card itself gives it. Without a
  // key_in_use function the check is skipped.
  if (key_in_use && key_in_use(card.primary_key(record)))
    return Refuse(Refusal::kDuplicateKey, 0, t.duplicate_key);
  if (text(card.required_field).empty())
    return Refuse(Refusal::kEmptyRequired, card.required_field, t.empty_required);
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    const CardField& f = card.fields[i];
    if (text(static_cast<int>(i)).size() > static_cast<std::size_t>(f.width))
      return Refuse(Refusal::kTooLong, static_cast<int>(i),
                    "Поле "_cp + Quoted(f.title) + " длиннее "_cp +
                        Cp866Text::FromBytes(std::to_string(f.width)) + " знаков"_cp);
  }
  // A second pass, so a too long text in a later field is reported before a bad character in an
  // earlier one.
  for (std::size_t i = 0; i < card.fields.size(); ++i) {
    const std::string s = text(static_cast<int>(i));
    if (!std::all_of(s.begin(), s.end(),
                     [](char c) { return IsAllowedChar(static_cast<std::uint8_t>(c)); }))
      return Refuse(Refusal::kBadCharacter, static_cast<int>(i),
                    "Недопустимый знак в поле "_cp + Quoted(card.fields[i].title));
  }
  return {};
}

}  // namespace parta::cardfile
