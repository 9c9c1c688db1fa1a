// Numbers, names and the keyword and error tables of the construction language.
#include "parta/geometry/language.h"

#include <gtest/gtest.h>

#include "parta/cp866.h"
#include "parta/geometry/errors.h"
#include "parta/geometry/keywords.h"
#include "parta/geometry/message_bar.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::geometry {
namespace {

// Checks the lowest layer of the language: how far a number or a name reaches in the text, which
// keyword a text begins with, and how the message lines are put together. The readers take a start
// position and report the first position they did not consume, which is where the caller goes on.
// Number rows run through one parameterised test, with end as that position. Russian texts are
// compared in CP866, where a letter takes one byte, so the sizes checked below are character
// counts.
struct NumberCase {
  const char* name;
  const char* text;
  double value;
  std::size_t end;
};
PARTA_PRINTS_FIELDS(NumberCase)

class NumberReading : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReading, ValueAndEnd) {
  const NumberCase& c = GetParam();
  const NumberRead read = ReadNumber(c.text, 0);
  // Equality here allows a few units in the last place, which decimal fractions such as 3.14159
  // need.
  EXPECT_DOUBLE_EQ(read.value, c.value);
  EXPECT_EQ(read.end, c.end);
}

INSTANTIATE_TEST_SUITE_P(LengthRule, NumberReading,
                         ::testing::Values(NumberCase{"Integer", "100,", 100, 3},
                                           NumberCase{"Fraction", "999.5)", 999.5, 5},
                                           NumberCase{"FourDigits", "9999 ", 9999, 4},
                                           NumberCase{"FifthDigitLeft", "12345", 1234, 4},
                                           NumberCase{"ThousandLeavesPoint", "1000.5", 1000, 4},
                                           NumberCase{"ManyDecimals", "3.14159", 3.14159, 7},
                                           NumberCase{"SecondPointEnds", "1.2.3", 1.2, 3},
                                           NumberCase{"PointWithoutDigits", "7.,", 7, 2},
                                           NumberCase{"LeadingZeros", "0007", 7, 4},
                                           NumberCase{"SmallFourDigitsWithPoint", "0999.25", 999.25,
                                                      7},
                                           NumberCase{"TextEnd", "42", 42, 2}),
                         parta::testing::CaseName{});

TEST(Names, OneOrTwoCharacters) {
  EXPECT_EQ(ReadName("A ", 0), 1u);
  EXPECT_EQ(ReadName("A1=", 0), 2u);
  EXPECT_EQ(ReadName("ABC", 0), 2u);  // the third letter stays in the text
  EXPECT_EQ(ReadName("a,", 0), 1u);
  EXPECT_EQ(ReadName("Z", 0), 1u);
}

TEST(Keywords, FirstKeywordTheTextBeginsWith) {
  EXPECT_EQ(FindKeyword("точка (1, 2)"_cp), Keyword::Point);
  EXPECT_EQ(FindKeyword("угол(A,B,C)"_cp), Keyword::Angle);
  // Case tells two keywords apart: the small letters name the angle, the capitals its size, and a
  // mixed spelling names nothing.
  EXPECT_EQ(FindKeyword("УГОЛ(A,B,C)"_cp), Keyword::AngleSize);
  EXPECT_EQ(FindKeyword("Угол"_cp), Keyword::None);
  // Only the beginning of the text is compared, so letters after a complete keyword do not prevent
  // a match. Leading blanks do, and the caller has to skip them first.
  EXPECT_EQ(FindKeyword("стопор"_cp), Keyword::Stop);
  EXPECT_EQ(FindKeyword("точк"_cp), Keyword::None);
  EXPECT_EQ(FindKeyword(" точка"_cp), Keyword::None);
}

TEST(Keywords, TableIsNumberedAndShort) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    const Cp866Text& text = KeywordText(n);
    EXPECT_FALSE(text.empty()) << n;
    EXPECT_LE(text.size(), 14u) << n;
    // Since the first match wins, this round trip would fail for a keyword that has an earlier one
    // as its beginning. Keep it in mind when adding or reordering entries.
    EXPECT_EQ(FindKeyword(text), static_cast<Keyword>(n)) << n;
  }
  EXPECT_EQ(KeywordTextUtf8(Keyword::Perpendicular), "перпендикуляр");
  EXPECT_EQ(KeywordText(Keyword::Stop), "стоп"_cp);
  // Numbers on either side of the table give an empty text rather than a read out of bounds.
  EXPECT_TRUE(KeywordText(0).empty());
  EXPECT_TRUE(KeywordText(21).empty());
}

TEST(Errors, TextsByNumber) {
  EXPECT_EQ(ErrorTextUtf8(ErrorCode::NameRepeated), "Повторение имени");
  EXPECT_EQ(ErrorTextUtf8(ErrorCode::MissingCommaOrParen), "Пропущена \",\" или скобка )");
  EXPECT_EQ(ErrorTextUtf8(ErrorCode::CannotConstruct), "Невозможно построить");
  EXPECT_EQ(ErrorText(ErrorCode::CannotCompute), "Невозможно вычислить"_cp);
  EXPECT_EQ(ErrorText(static_cast<ErrorCode>(10)), "Превышение уровня вложения"_cp);
  for (int n = 1; n <= kErrorCount; ++n) {
    const Cp866Text& text = ErrorText(static_cast<ErrorCode>(n));
    EXPECT_FALSE(text.empty()) << n;
    // The text about the missing comma or parenthesis is exactly 26 characters long, so it sits at
    // this limit.
    EXPECT_LE(text.size(), 26u) << n;
  }
  EXPECT_TRUE(ErrorText(ErrorCode::None).empty());
  EXPECT_TRUE(ErrorText(static_cast<ErrorCode>(16)).empty());
}

TEST(MessageBar, StepAndErrorLines) {
  // Statements are counted from 0 inside and from 1 on the bar, so index 0 shows as 1 and index
  // 300 as 301. The error line starts with a blank, the step line does not.
  EXPECT_EQ(StepBarText(0, "A = точка (1, 2) "_cp), "1 : A = точка (1, 2) "_cp);
  EXPECT_EQ(StepBarText(300, ""), "301 : "_cp);
  EXPECT_EQ(ErrorBarText(6, ErrorCode::CannotConstruct),
            " 7 : ОШИБКА 13 : Невозможно построить"_cp);
  EXPECT_EQ(ErrorBarText(0, ErrorCode::Syntax), " 1 : ОШИБКА 4 : Синтаксис"_cp);
}

}  // namespace
}  // namespace parta::geometry
