/*
 * Describes the country card file as one table of data and functions, built on the first request
 * and shared by every later caller. The description carries the file and index names, the field
 * table, the screen texts and the callbacks that turn a raw record into keys or a list line. Those
 * callbacks find their fields through the same finished description, so a field's position is
 * written down only once.
 */
#include "country_card.h"

#include <string>
#include <string_view>
#include <vector>

#include "parta/cp866.h"

namespace parta::countries {
namespace {

using cardfile::CardDescription;
using cardfile::CardField;
using cardfile::FieldText;

CardField MakeField(std::string_view label, std::string_view title, int x, int y, int width,
                    std::size_t offset) {
  return {to_cp866(label), to_cp866(title), x, y, width, offset};
}

// Must not be reached while MakeCard is still running: it calls CountryCard, and re-entering the
// initialization of its static is undefined behaviour.
const CardField& F(Field f) { return CountryCard().fields[static_cast<std::size_t>(f)]; }

// Neither key changes letter case.
std::string CountryKey(std::span<const std::uint8_t> record) {
  return FieldText(record, F(kCountry));
}

std::string CapitalKey(std::span<const std::uint8_t> record) {
  return FieldText(record, F(kCapital));
}

// An empty list gives an empty key instead of reading past its end.
std::string FindCapitalKey(const std::vector<std::string>& texts) {
  return texts.empty() ? std::string() : texts[0];
}

// Pads only and never cuts, so a longer text would push the later columns right. Size equals
// columns because CP866 has one byte per character.
std::string PadTo(std::string text, std::size_t columns) {
  if (text.size() < columns) text.append(columns - text.size(), ' ');
  return text;
}

// Country in 32 columns, capital in 17, then the population.
std::string ListLine(std::span<const std::uint8_t> record) {
  // The widest country (30) and capital (15) each still leave two blanks, and the population
  // starts at column 49, counted from 0.
  return PadTo(FieldText(record, F(kCountry)), 32) + PadTo(FieldText(record, F(kCapital)), 17) +
         FieldText(record, F(kPopulation));
}

CardDescription MakeCard() {
  CardDescription c;
  c.program = "countries";
  c.record_size = kRecordSize;
  c.data_file = "CUSGE.DAT";
  // The key lengths, 30 here and 15 below, equal the widths of the country and capital fields.
  c.primary = {"CUSGE.IXC", 30, cardfile::Duplicates::kRefused};
  c.secondary = {"CUSGE.IXN", 15, cardfile::Duplicates::kAllowed};
  // The order must follow the Field enum, which F uses as the index. Each offset is the previous
  // one plus its width and a length byte: 4 + 1 + 30 = 35 for the capital, and the last note ends
  // at 195 + 1 + 40 = 236, the record size.
  c.fields = {
      MakeField("Страна: ", "Страна", 18, 2, 30, kCountryOffset),
      MakeField("Столица: ", "Столица", 18, 4, 15, kCapitalOffset),
      MakeField("Территория: ", "Территория", 18, 6, 20, kTerritoryOffset),
      MakeField("Население: ", "Население", 18, 8, 30, kPopulationOffset),
      MakeField("Континент: ", "Континент", 18, 10, 9, kContinentOffset),
      MakeField("Примечание: ", "Примечание", 18, 12, 40, kNote1Offset),
      MakeField(" ", "Примечание 2", 18, 14, 40, kNote2Offset),
      MakeField(" ", "Примечание 3", 18, 16, 40, kNote3Offset),
  };
  c.primary_field = kCountry;
  c.required_field = kCapital;
  c.primary_key = CountryKey;
  c.secondary_key = CapitalKey;
  c.exact_primary_search = false;
  c.find_fields = {kCapital};
  c.find_key = FindCapitalKey;
  c.list_line = ListLine;
  cardfile::CardTexts& t = c.texts;
  t.list_title = "Справочник стран"_cp;
  t.find_help = "Поиск записи по стране или столице"_cp;
  t.primary_item = "Страна"_cp;
  t.primary_help = "Сортировка записей по стране"_cp;
  t.secondary_item = "Столица"_cp;
  t.secondary_help = "Сортировка записей по столице"_cp;
  t.empty_key = "Не введена страна"_cp;
  t.duplicate_key = "Дублирование страны"_cp;
  t.empty_required = "Не введена столица"_cp;
  t.key_in_use = "Эта страна уже описана"_cp;
  t.not_found = "Страна не найдена"_cp;
  // The two "last" texts differ in one letter.
  t.last_primary = "Последняя запись в базе данных, возврат к началу"_cp;
  t.last_secondary = "Последнее запись в базе данных, возврат к началу"_cp;
  t.first_primary = "Первая запись в базе данных, переход в конец"_cp;
  t.first_secondary = "Первая запись в базе данных, переход в конец"_cp;
  return c;
}

}  // namespace

const CardDescription& CountryCard() {
  static const CardDescription card = MakeCard();
  return card;
}

}  // namespace parta::countries
