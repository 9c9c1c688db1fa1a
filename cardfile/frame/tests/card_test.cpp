/*
 * Checks the phone and country card descriptions against the record layout, the key and list-line
 * builders and the validation rules. The layout tests run once for each card through a name
 * parameter; the others pin exact values. Expected texts are written in UTF-8 and inputs are
 * converted to CP866 before they reach the code under test, because widths and cuts there count
 * one byte for each character.
 */
#include "parta/cardfile/card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "country_card.h"
#include "parta/cardfile/validation.h"
#include "parta/cp866.h"
#include "phone_card.h"

namespace parta::cardfile {
namespace {

const CardDescription& Card(const std::string& name) {
  // Any name other than "phones" selects the country card, so a misspelt name does not fail here.
  return name == "phones" ? phones::PhoneCard() : countries::CountryCard();
}

// The texts of a record, given as UTF-8 pairs of field and text.
std::vector<std::string> Texts(const CardDescription& card,
                               std::vector<std::pair<int, std::string>> given) {
  // Sized to the whole field table, so a field that is not given stays empty. The field numbers
  // given must lie inside that table.
  std::vector<std::string> texts(card.fields.size());
  for (auto& [field, utf8] : given) texts[static_cast<std::size_t>(field)] = to_cp866(utf8).bytes();
  return texts;
}

class CardLayout : public ::testing::TestWithParam<std::string> {};

// The length-prefixed fields fill the record after the status field without
// a gap or an overlap.
TEST_P(CardLayout, FieldsTileTheRecord) {
  const CardDescription& card = Card(GetParam());
  std::vector<CardField> by_offset = card.fields;
  // The table is in editing order, which differs from the order in the record: the phone card's
  // date is second in the table but lies at offset 113.
  std::sort(by_offset.begin(), by_offset.end(),
            [](const CardField& a, const CardField& b) { return a.offset < b.offset; });
  std::size_t next = kStatusSize;
  for (const CardField& f : by_offset) {
    EXPECT_EQ(f.offset, next) << to_utf8(f.title);
    // Each text takes a length byte and its full width. In the phone card the code at 4 with width
    // 4 puts the next field at 4 + 1 + 4 = 9, and the last note at 296 ends at 296 + 1 + 40 = 337,
    // the record size.
    next = f.offset + 1 + static_cast<std::size_t>(f.width);
  }
  EXPECT_EQ(next, card.record_size);
  // Validation messages quote the title, so two fields with the same one could not be told apart
  // by the user.
  std::set<Cp866Text> titles;
  for (const CardField& f : card.fields) titles.insert(f.title);
  EXPECT_EQ(titles.size(), card.fields.size()) << "titles name the fields apart";
}

TEST_P(CardLayout, RecordKeepsEachTextInItsField) {
  const CardDescription& card = Card(GetParam());
  std::vector<std::string> texts;
  // The 80 characters are meant to overfill the fields, so the comparison below also proves that a
  // text is cut at its own field's width and does not run into the next one.
  for (const CardField& f : card.fields) texts.push_back(std::string(80, f.title[0]));
  const Record record = MakeRecord(card, texts);
  ASSERT_EQ(record.size(), card.record_size);
  // A newly made record starts with a zero status field; the OR is zero only if all four bytes
  // are.
  EXPECT_EQ(record[0] | record[1] | record[2] | record[3], 0);
  for (std::size_t i = 0; i < card.fields.size(); ++i)
    EXPECT_EQ(FieldTexts(card, record)[i], texts[i].substr(0, card.fields[i].width));
}

// The parameter itself serves as the test name suffix, so it may hold only letters, digits and
// underscores, as GoogleTest requires.
std::string CardName(const ::testing::TestParamInfo<std::string>& card) { return card.param; }

INSTANTIATE_TEST_SUITE_P(Cards, CardLayout, ::testing::Values("phones", "countries"), CardName);

// Record size, offsets and key lengths describe files on disk, so a changed number here means that
// files already written no longer fit.
TEST(PhoneCard, FieldTableAndFiles) {
  const CardDescription& c = phones::PhoneCard();
  EXPECT_EQ(c.record_size, 337);
  EXPECT_EQ(c.data_file, "CUSPR.DAT");
  EXPECT_EQ(c.primary.name, "CUSPR.IXC");
  EXPECT_EQ(c.primary.key_length, 4);
  EXPECT_FALSE(c.primary.AllowsDuplicates());
  EXPECT_EQ(c.secondary.name, "CUSPR.IXN");
  EXPECT_EQ(c.secondary.key_length, 30);
  EXPECT_TRUE(c.secondary.AllowsDuplicates());
  ASSERT_EQ(c.fields.size(), 12u);
  EXPECT_EQ(to_utf8(c.fields[1].label), "Дата: ");
  EXPECT_EQ(c.fields[1].x, 42);
  EXPECT_EQ(c.fields[1].offset, 113u);
  // A lone blank is the label of a continuation line, here the second address line.
  EXPECT_EQ(to_utf8(c.fields[7].label), " ");
  EXPECT_EQ(c.fields[11].y, 19);
}

TEST(CountryCard, FieldTableAndFiles) {
  const CardDescription& c = countries::CountryCard();
  EXPECT_EQ(c.record_size, 236);
  EXPECT_EQ(c.data_file, "CUSGE.DAT");
  EXPECT_EQ(c.primary.name, "CUSGE.IXC");
  EXPECT_EQ(c.primary.key_length, 30);
  EXPECT_EQ(c.secondary.name, "CUSGE.IXN");
  EXPECT_EQ(c.secondary.key_length, 15);
  EXPECT_TRUE(c.secondary.AllowsDuplicates());
  ASSERT_EQ(c.fields.size(), 8u);
  EXPECT_EQ(to_utf8(c.fields[2].label), "Территория: ");
  EXPECT_EQ(c.fields[7].y, 16);
}

// The surname part has 20 characters whatever its length: "smith" gets 15 blanks, while 26 letters
// are cut after T. The first name is cut to 10 but not padded, so an empty one leaves a key of 20.
TEST(NameKey, SurnameInTwentyThenFirstNameLatinRaised) {
  struct Case {
    std::string surname, first, key;  // UTF-8
  };
  const Case cases[] = {
      {"smith", "john", "SMITH               JOHN"},
      {"Иванов", "пётр", "Иванов              пётр"},  // Cyrillic keeps its case
      {"o'brien-ёж", "", "O'BRIEN-ёж          "},
      {"abcdefghijklmnopqrstuvwxyz", "Bartholomew", "ABCDEFGHIJKLMNOPQRSTBARTHOLOME"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_utf8(Cp866View::FromBytes(
                  phones::BuildNameKey(to_cp866(c.surname).bytes(), to_cp866(c.first).bytes()))),
              c.key)
        << c.surname;
}

// In the third case 30 letters, a blank and "Konstantin" make 41 characters. They are cut to 35,
// which leaves "Kons", and padded to 38, hence three blanks before the telephone. The second case
// shows that an empty first name adds no blank of its own and that trailing blanks stay.
TEST(ListLine, PhonesAndCountries) {
  using namespace phones;
  const CardDescription& p = PhoneCard();
  struct Case {
    std::string code, surname, first, telephone, line;
  };
  const std::string thirty(30, 'S');
  const Case cases[] = {
      {"12", "Петров", "Иван", "123-45-67",
       "12    Петров Иван                           123-45-67"},
      {"7", "Петров", "", "", "7     Петров" + std::string(32, ' ')},
      {"9999", thirty, "Konstantin", "1", "9999  " + thirty + " Kons   1"},
  };
  for (const Case& c : cases) {
    const Record r = MakeRecord(p, Texts(p, {{kCode, c.code},
                                             {kSurname, c.surname},
                                             {kFirstName, c.first},
                                             {kTelephone, c.telephone}}));
    EXPECT_EQ(to_utf8(Cp866View::FromBytes(p.list_line(r))), c.line);
  }
  const CardDescription& g = countries::CountryCard();
  const Record r = MakeRecord(g, Texts(g, {{countries::kCountry, "Франция"},
                                           {countries::kCapital, "Париж"},
                                           {countries::kPopulation, "68 млн"}}));
  EXPECT_EQ(to_utf8(Cp866View::FromBytes(g.list_line(r))),
            "Франция" + std::string(25, ' ') + "Париж" + std::string(12, ' ') + "68 млн");
}

// Several cases break two rules at once to fix which is reported: an empty code wins over a bad
// character in another field, and a duplicate code wins over a missing surname. A record that
// passes gives field 0 and an empty message.
TEST(Validation, ChecksInTheAddCommandsOrder) {
  struct Case {
    std::string name, card;
    std::vector<std::pair<int, std::string>> texts;
    Refusal refusal;
    int field;
    std::string message;  // UTF-8
  };
  // One character more than the 30 the surname field holds.
  const std::string long_name(31, 'x');
  const Case cases[] = {
      {"phone_ok", "phones", {{0, "1"}, {2, "Петров"}}, Refusal::kNone, 0, ""},
      {"phone_empty_code", "phones", {{2, "Петров"}}, Refusal::kEmptyKey, 0, "Не введен код"},
      {"phone_empty_before_all", "phones", {{3, "\x7f"}}, Refusal::kEmptyKey, 0, "Не введен код"},
      {"phone_duplicate", "phones", {{0, "USED"}}, Refusal::kDuplicateKey, 0, "Дублирование кода"},
      {"phone_no_surname",
       "phones",
       {{0, "1"}, {3, "Иван"}},
       Refusal::kEmptyRequired,
       2,
       "Не введена фамилия"},
      {"phone_too_long",
       "phones",
       {{0, "1"}, {2, long_name}},
       Refusal::kTooLong,
       2,
       "Поле \"Фамилия\" длиннее 30 знаков"},
      {"phone_bad_char",
       "phones",
       {{0, "1"}, {2, "a"}, {11, "tab\there"}},
       Refusal::kBadCharacter,
       11,
       "Недопустимый знак в поле \"Примечание 3\""},
      {"phone_pseudographics",
       "phones",
       {{0, "1"}, {2, "╬"}},
       Refusal::kBadCharacter,
       2,
       "Недопустимый знак в поле \"Фамилия\""},
      {"country_empty", "countries", {{1, "Рим"}}, Refusal::kEmptyKey, 0, "Не введена страна"},
      {"country_duplicate",
       "countries",
       {{0, "USED"}, {1, "Рим"}},
       Refusal::kDuplicateKey,
       0,
       "Дублирование страны"},
      {"country_no_capital",
       "countries",
       {{0, "Италия"}},
       Refusal::kEmptyRequired,
       1,
       "Не введена столица"},
      {"country_ok", "countries", {{0, "Италия"}, {1, "Рим"}, {7, "ёЁ"}}, Refusal::kNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CardDescription& card = Card(c.card);
    // The lambda takes the place of the index lookup: "USED" is the one key already present.
    const Verdict v = ValidateRecord(card, Texts(card, c.texts),
                                     [](const std::string& key) { return key == "USED"; });
    EXPECT_EQ(v.refusal, c.refusal);
    EXPECT_EQ(v.field, c.field);
    EXPECT_EQ(to_utf8(v.message), c.message);
  }
}

TEST(AllowedChars, PrintableAsciiAndCyrillic) {
  std::string allowed;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c)
    if (IsAllowedChar(static_cast<std::uint8_t>(c))) allowed += static_cast<char>(c);
  // These are codes 32 to 126, 128 to 175 and 224 to 241. ReadCode keeps the same two upper ranges
  // as characters and turns the other codes from 176 up into extended keys.
  EXPECT_EQ(allowed.size(), 95u + 48u + 18u);
  EXPECT_FALSE(IsAllowedChar(127));
  EXPECT_FALSE(IsAllowedChar(176));
  EXPECT_TRUE(IsAllowedChar(241));  // ё
  EXPECT_FALSE(IsAllowedChar(242));
}

}  // namespace
}  // namespace parta::cardfile
