/*
 * Describes the phone list as data and small functions for the shared card-file code: where the
 * fields lie on the screen and in the record, how the two index keys are made, how a list line
 * looks and which messages are shown. The description is built once, on the first request. The key
 * and line functions then read their fields back through that same description.
 */
#include "phone_card.h"

#include <vector>

#include "parta/cp866.h"

namespace parta::phones {
namespace {

using cardfile::CardDescription;
using cardfile::CardField;
using cardfile::FieldText;

CardField MakeField(std::string_view label, std::string_view title, int x, int y, int width,
                    std::size_t offset) {
  return {to_cp866(label), to_cp866(title), x, y, width, offset};
}

// Goes through PhoneCard, so it must not be called while MakeCard is still running: that would
// re-enter the initialization of the static. MakeCard therefore only stores the functions that use
// it.
const CardField& F(Field f) { return PhoneCard().fields[static_cast<std::size_t>(f)]; }

std::string CodeKey(std::span<const std::uint8_t> record) { return FieldText(record, F(kCode)); }

std::string NameKey(std::span<const std::uint8_t> record) {
  // Stored keys and searched keys both come from BuildNameKey; if they were built differently, a
  // name search would miss its records.
  return BuildNameKey(FieldText(record, F(kSurname)), FieldText(record, F(kFirstName)));
}

std::string FindNameKey(const std::vector<std::string>& texts) {
  // The texts come in the order of find_fields, surname first; one that was not entered counts as
  // empty.
  return BuildNameKey(texts.size() > 0 ? texts[0] : "", texts.size() > 1 ? texts[1] : "");
}

std::string PadTo(std::string text, std::size_t columns) {
  // A text already as long as the column is returned whole, not cut, so callers must shorten it
  // themselves.
  if (text.size() < columns) text.append(columns - text.size(), ' ');
  return text;
}

// Code in 6 columns, the name (surname, a blank and the first name, at
// most 35 characters) in 38, then the telephone.
std::string ListLine(std::span<const std::uint8_t> record) {
  std::string name = FieldText(record, F(kSurname));
  const std::string first = FieldText(record, F(kFirstName));
  if (!first.empty()) name += " " + first;
  // Cutting at 35 within a column of 38 keeps at least three blanks before the telephone, which
  // starts at column 45.
  if (name.size() > 35) name.resize(35);
  return PadTo(FieldText(record, F(kCode)), 6) + PadTo(name, 38) + FieldText(record, F(kTelephone));
}

CardDescription MakeCard() {
  CardDescription c;
  c.program = "phones";
  c.record_size = kRecordSize;
  c.data_file = "CUSPR.DAT";
  c.primary = {"CUSPR.IXC", 4, cardfile::Duplicates::kRefused};
  // The 30 is the longest name key, 20 for the surname and 10 for the first name. Duplicates are
  // allowed because people may share a name.
  c.secondary = {"CUSPR.IXN", 30, cardfile::Duplicates::kAllowed};
  // The position in this list is the field's number, so the order must match the Field
  // enumeration. The offsets do not rise with it: the date comes second here but lies after the
  // organisation in the record.
  c.fields = {
      MakeField("Код: ", "Код", 18, 2, 4, kCodeOffset),
      MakeField("Дата: ", "Дата", 42, 2, 8, kDateOffset),
      MakeField("Фамилия: ", "Фамилия", 18, 4, 30, kSurnameOffset),
      MakeField("Имя: ", "Имя", 18, 6, 15, kFirstNameOffset),
      MakeField("Отчество: ", "Отчество", 18, 8, 15, kPatronymicOffset),
      MakeField("Организация: ", "Организация", 18, 10, 40, kOrganisationOffset),
      MakeField("Адрес: ", "Адрес", 18, 12, 40, kAddress1Offset),
      MakeField(" ", "Адрес 2", 18, 13, 40, kAddress2Offset),
      MakeField("Телефон: ", "Телефон", 18, 15, 9, kTelephoneOffset),
      MakeField("Примечание: ", "Примечание", 18, 17, 40, kNote1Offset),
      MakeField(" ", "Примечание 2", 18, 18, 40, kNote2Offset),
      MakeField(" ", "Примечание 3", 18, 19, 40, kNote3Offset),
  };
  c.primary_field = kCode;
  c.required_field = kSurname;
  c.primary_key = CodeKey;
  c.secondary_key = NameKey;
  // A code must match in full: searching for "1" does not find "10".
  c.exact_primary_search = true;
  c.find_fields = {kSurname, kFirstName};
  c.find_key = FindNameKey;
  c.list_line = ListLine;
  cardfile::CardTexts& t = c.texts;
  t.list_title = "Список телефонов"_cp;
  t.find_help = "Поиск записи по коду или имени"_cp;
  t.primary_item = "Код"_cp;
  t.primary_help = "Сортировка записей по коду"_cp;
  t.secondary_item = "Имя"_cp;
  t.secondary_help = "Сортировка записей по имени и фамилии"_cp;
  t.empty_key = "Не введен код"_cp;
  t.duplicate_key = "Дублирование кода"_cp;
  t.empty_required = "Не введена фамилия"_cp;
  t.key_in_use = "Код использован другой записью"_cp;
  t.not_found = "Код не найден"_cp;
  t.last_primary = "Последний код в базе данных, возврат к началу"_cp;
  t.last_secondary = "Последнее имя в базе данных, возврат к началу"_cp;
  t.first_primary = "Первый код в базе данных, переход в конец"_cp;
  t.first_secondary = "Первое имя в базе данных, переход в конец"_cp;
  return c;
}

}  // namespace

std::string BuildNameKey(std::string_view surname, std::string_view first_name) {
  std::string key = cardfile::RaiseLatin(surname.substr(0, 20));
  // The cut to 20 above keeps this subtraction from going below zero, which for an unsigned size
  // would ask for a huge number of blanks.
  key.append(20 - key.size(), ' ');
  key += cardfile::RaiseLatin(first_name.substr(0, 10));
  return key;
}

const CardDescription& PhoneCard() {
  // Built on the first call and kept until the program ends, so references to the card and its
  // fields stay valid.
  static const CardDescription card = MakeCard();
  return card;
}

}  // namespace parta::phones
