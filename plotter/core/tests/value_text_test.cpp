/*
 * Checks that a number becomes a text of exactly eight characters, whatever its size. Each case
 * pairs a value with its text, and one parameterized test compares both the characters and the
 * length.
 */
#include "parta/plotter/value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::plotter {
namespace {

struct TextCase {
  const char* name;
  double value;
  std::string text;
};

PARTA_PRINTS_FIELDS(TextCase)

class ValueTextOf : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextOf, GivesEightCharacters) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ValueText(c.value), c.text);
  EXPECT_EQ(ValueText(c.value).size(), 8u);
}

// The value is written with six decimals, which rounds, and then cut to eight characters, which
// doesn't: 12345.678 becomes 12345.678000 and then 12345.67. The limits apply to the value before
// the cut, since 99999999.5 would otherwise lose its fraction and look like 99999999. The negative
// limit has one digit less, as the sign takes a place.
INSTANTIATE_TEST_SUITE_P(Values, ValueTextOf,
                         ::testing::Values(TextCase{"Pi", 3.14159265, "3.141593"},
                                           TextCase{"CutNotRounded", 12345.678, "12345.67"},
                                           TextCase{"NegativeHalf", -0.5, "-0.50000"},
                                           TextCase{"Zero", 0, "0.000000"},
                                           TextCase{"NegatedZero", -0.0, "0.000000"},
                                           TextCase{"RoundsSixDecimals", 0.1234567, "0.123457"},
                                           TextCase{"CutAtThePoint", 1234567.891, "1234567."},
                                           TextCase{"Largest", 99999999, "99999999"},
                                           TextCase{"PastLargest", 99999999.5, "********"},
                                           TextCase{"Smallest", -9999999, "-9999999"},
                                           TextCase{"PastSmallest", -9999999.5, "********"},
                                           TextCase{"StartMinimum", 1e8, "********"},
                                           TextCase{"StartMaximum", -1e7, "********"}),
                         parta::testing::CaseName());

}  // namespace
}  // namespace parta::plotter
