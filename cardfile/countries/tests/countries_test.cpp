// The country reference: its texts, the prefix search by country, the search
// by capital, and its list line.
#include "countries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_session.h"
#include "country_card.h"

namespace parta::countries::testing {
namespace {

using cardfile::testing::At;
using cardfile::testing::Attr;
using cardfile::testing::Fields;
using cardfile::testing::Row;
using cardfile::testing::TextAt;

// The keys that fill in one record; the empty third text is the territory.
std::string Country(const std::string& country, const std::string& capital,
                    const std::string& population = "") {
  return Fields({country, capital, "", population});
}
std::string Add(const std::vector<std::string>& records) {
  std::string keys = "Enter ";
  for (const std::string& r : records) keys += r;
  return keys + "Esc ";
}
// The search asks for the country first, so FindCapital needs one more Enter to pass it by empty.
std::string FindCountry(const std::string& text) { return "Right Enter \"" + text + "\" Enter "; }
std::string FindCapital(const std::string& text) {
  return "Right Enter Enter \"" + text + "\" Enter ";
}
// Picks the step forward in the browser's menu once a search has shown a record; one more Right
// reaches the step back.
const std::string kForward = " Right Right Enter ";

class CountriesTest : public cardfile::testing::CardSession {
 protected:
  CountriesTest() : CardSession(program(), CountryCard()) {}
  // Card positions count from inside the window, hence the 2 and 1: the country at x 18, y 2 is
  // read from column 20, row 3. Trailing blanks are cut, so an empty field gives an empty string.
  static std::string Shown(const Frame& f, Field field) {
    const cardfile::CardField& shown = CountryCard().fields[static_cast<std::size_t>(field)];
    std::string s = TextAt(f, 2 + shown.x, 1 + shown.y, shown.width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(CountriesTest, StartScreenAndFiles) {
  const RunResult r = Run("snap:start Right snap:find Left Left Enter");
  EXPECT_EQ(r.exit_code, 0);
  // Even without cards the data file is one record long, and the index with the longer keys is the
  // larger.
  EXPECT_EQ(std::filesystem::file_size(file("CUSGE.DAT")), 236u);
  EXPECT_EQ(std::filesystem::file_size(file("CUSGE.IXC")), 2189u);
  EXPECT_EQ(std::filesystem::file_size(file("CUSGE.IXN")), 1349u);
  const Frame f = Snap("start");
  EXPECT_EQ(TextAt(f, 11, 3, 8), "Страна: ");
  EXPECT_EQ(TextAt(f, 7, 7, 12), "Территория: ");
  EXPECT_EQ(TextAt(f, 7, 13, 12), "Примечание: ");
  // The third note line has its 40 characters in columns 20 to 59. The field's colour takes in one
  // more cell on either side, 19 and 60, and ends before 61.
  EXPECT_EQ(At(f, 19, 17).attr, 0x70);
  EXPECT_EQ(At(f, 60, 17).attr, 0x70);
  EXPECT_EQ(At(f, 61, 17).attr, 0x1F);
  EXPECT_EQ(Row(Snap("find"), 24), " Поиск записи по стране или столице");
}

TEST_F(CountriesTest, AddChecksCountryAndCapital) {
  struct Case {
    const char* name;
    std::string keys;
    const char* message;
    std::vector<std::string> countries;
  };
  const Case cases[] = {
      {"empty", Fields({"", "Рим"}) + "snap:message Space", "Не введена страна", {}},
      {"duplicate",
       Country("Италия", "Рим") + Country("Италия", "Милан") + "snap:message Space",
       "Дублирование страны",
       {"Италия"}},
      // The editor resumes at the capital.
      {"no_capital",
       Fields({"Италия"}) + "snap:message Space \"Рим\" F2",
       "Не введена столица",
       {"Италия"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to start without the cards of the one before, or Италия would already be
    // there.
    std::filesystem::remove(file("CUSGE.DAT"));
    Run("Enter " + c.keys + " Esc");
    EXPECT_EQ(Row(Snap("message"), 25), std::string(" Ошибка: ") + c.message);
    // Reads back what was stored: the refused second Италия must leave only the first.
    EXPECT_EQ(Column(kCountry), c.countries);
  }
}

class FindTest : public CountriesTest {
 protected:
  // Италия is entered before Ватикан though it sorts after it, and both have the capital Рим. That
  // lets the tests tell record order from alphabetical order.
  void SetUp() override {
    Run(Add({Country("Франция", "Париж"), Country("Италия", "Рим"),
             Country("Финляндия", "Хельсинки"), Country("Ватикан", "Рим"),
             Country("Перу", "Лима")}));
  }
  std::string Browsed(const std::string& keys) {
    const RunResult r = Run(keys);
    return Shown(r.frame, kCountry);
  }
};

TEST_F(FindTest, ABeginningOfTheCountryIsEnough) {
  EXPECT_EQ(Browsed(FindCountry("Франция")), "Франция");
  // Two countries begin with Ф; Финляндия sorts first, as и comes before р.
  EXPECT_EQ(Browsed(FindCountry("Ф")), "Финляндия");
  EXPECT_EQ(Browsed(FindCountry("Фр")), "Франция");
  EXPECT_EQ(Browsed(FindCountry("Г")), "Италия");  // the first country after "Г"
}

TEST_F(FindTest, NothingAtOrAfterTheTextIsNotFound) {
  // Ю sorts after Франция, the last country, so there is no record to fall back on.
  const RunResult r = Run(FindCountry("Ю") + "snap:message Space");
  EXPECT_EQ(Row(Snap("message"), 25), " Ошибка: Страна не найдена");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Shown(r.frame, kCountry), "Ю");
  // Letter case counts: small letters sort after every capital.
  Run(FindCountry("франция") + "snap:small Space");
  EXPECT_EQ(Row(Snap("small"), 25), " Ошибка: Страна не найдена");
}

TEST_F(FindTest, ByCapitalInOrderOfRecordNumber) {
  EXPECT_EQ(Browsed(FindCapital("Рим")), "Италия");
  // Equal capitals follow the record number: Италия is the second record and Ватикан the fourth,
  // although the alphabet would swap them.
  EXPECT_EQ(Browsed(FindCapital("Рим") + kForward), "Ватикан");
  EXPECT_EQ(Browsed(FindCapital("Лим")), "Перу");
  // Beyond the last capital: the last one is shown.
  EXPECT_EQ(Browsed(FindCapital("Я")), "Финляндия");
  // Small letters sort after Хельсинки too, but a search by capital then shows the last record
  // where the search by country reports an error.
  EXPECT_EQ(Browsed(FindCapital("рим")), "Финляндия");
}

TEST_F(FindTest, BrowserTextsByCountryAndByCapital) {
  // Франция is last by country, so the step forward gives the message and then wraps to Ватикан.
  // The step back from there meets the other end.
  Run(FindCountry("Фр") + kForward + "snap:last Space snap:first Right Enter snap:before");
  EXPECT_EQ(Row(Snap("last"), 25), " Ошибка: Последняя запись в базе данных, возврат к началу");
  EXPECT_EQ(Shown(Snap("first"), kCountry), "Ватикан");
  EXPECT_EQ(Row(Snap("before"), 25), " Ошибка: Первая запись в базе данных, переход в конец");
  // The same round in capital order, which runs from Лима to Хельсинки.
  Run(FindCapital("Х") + kForward + "snap:last Space snap:first Right Enter snap:before");
  EXPECT_EQ(Row(Snap("last"), 25), " Ошибка: Последнее запись в базе данных, возврат к началу");
  EXPECT_EQ(Shown(Snap("first"), kCapital), "Лима");
  EXPECT_EQ(Row(Snap("before"), 25), " Ошибка: Первая запись в базе данных, переход в конец");
}

TEST_F(FindTest, ChangingToADescribedCountryIsRefused) {
  // Tries to save Перу under a name that another record has; after the refusal the old name is
  // shown again.
  Run(FindCountry("Перу") + "Enter \"Италия\" F2 snap:message Space snap:again Esc");
  EXPECT_EQ(Row(Snap("message"), 25), " Ошибка: Эта страна уже описана");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Shown(Snap("again"), kCountry), "Перу");
  // A free name is taken, with the capital index following the new capital.
  Run(FindCountry("Перу") + "Enter \"Республика Перу\" Tab \"Лима-Сити\" F2");
  // Were the new capital not in the index, this search would run on to Париж and show Франция.
  EXPECT_EQ(Browsed(FindCapital("Лима-")), "Республика Перу");
  EXPECT_EQ(Browsed(FindCountry("Рес")), "Республика Перу");
}

TEST_F(CountriesTest, SampleFilesOfTheFirstStart) {
  UseSampleFiles();
  const std::vector<std::string> countries = Column(kCountry);
  // The list has to be longer than the screen for the scrolling check below.
  ASSERT_GE(countries.size(), 30u);
  EXPECT_EQ(Shown(Run(FindCountry("Фр")).frame, kCapital), "Париж");
  EXPECT_EQ(Shown(Run(FindCapital("Токио")).frame, kCountry), "Япония");
  Run("Right Right Enter Enter Enter poll:1000 snap:list Space");
  // The window has scrolled: the last country is on the row above the cursor's.
  const std::string last = *std::max_element(
      countries.begin(), countries.end(),
      [](const std::string& a, const std::string& b) { return to_cp866(a) < to_cp866(b); });
  // The index sorts by CP866 bytes, so the last country is sought in that order: Ё comes after Я
  // there, but before А in UTF-8. The size in CP866 is also the width in columns, while UTF-8
  // takes two bytes for a Cyrillic letter.
  EXPECT_EQ(TextAt(Snap("list"), 3, 22, static_cast<int>(to_cp866(last).size())), last);
  // The list pauses once for each country it shows.
  EXPECT_EQ(Count("delay 70"), static_cast<int>(countries.size()));
}

TEST_F(CountriesTest, ListLineWrapsALongPopulation) {
  // Франция is entered first but listed second, which shows that the order comes from the index.
  Run(Add({Country("Франция", "Париж", "68 млн"),
           Country("Италия", "Рим", "58 850 717 человек на 2023 год")}) +
      "Right Right Enter Enter snap:order Enter poll:100 snap:list Space");
  EXPECT_EQ(Row(Snap("order"), 23),
            "          Страна          Столица       Без сортировки    Выход");
  EXPECT_EQ(Row(Snap("order"), 24), " Сортировка записей по стране");
  const Frame f = Snap("list");
  // A list row holds 75 characters. Country and capital take 32 + 17 = 49, so 26 characters of the
  // population fit and the rest goes on at the start of the next row.
  EXPECT_EQ(TextAt(f, 3, 2, 75),
            "Италия                          Рим              58 850 717 человек на 2023");
  EXPECT_EQ(TextAt(f, 3, 3, 5), " год ");
  EXPECT_EQ(TextAt(f, 3, 4, 55), "Франция                         Париж            68 млн");
  EXPECT_EQ(TextAt(f, 29, 1, 20), "═ Справочник стран ═");
}

TEST_F(CountriesTest, PrintedListByCapital) {
  // The two extra Rights, compared with the list on the screen, choose the printer and the order
  // by capital.
  Run(Add({Country("Франция", "Париж", "68 млн"), Country("Италия", "Рим")}) +
      "Right Right Enter Right Enter Right Enter");
  // Париж sorts before Рим, so Франция leads here. The empty population still leaves the capital
  // padded to its 17 columns.
  const std::string want = to_cp866(
                               "Франция                         Париж            68 млн\r\n"
                               "Италия                          Рим              \r\n")
                               .bytes();
  EXPECT_EQ(Printed(), want);
  EXPECT_EQ(At(Run("").frame, 1, 1).attr, Attr(14, 1));
}

}  // namespace
}  // namespace parta::countries::testing
