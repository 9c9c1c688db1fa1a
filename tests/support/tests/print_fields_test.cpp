/*
 * Checks that GoogleTest shows a struct registered with PARTA_PRINTS_FIELDS as a braced list of
 * its values in declaration order, nested structs and empty values included.
 */
#include "parta/testing/print_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace parta::testing {
namespace {

// Byte-sized, so a value streamed as a character would show: Special must print as 7.
enum class Kind : std::uint8_t { Plain, Special = 7 };
struct Inner {
  int x, y;
};
struct Case {
  const char* name;
  Kind kind;
  std::optional<int> answer;
  std::vector<std::uint8_t> bytes;
  std::function<void()> action;
  Inner at;
  std::string text = "t";
};
PARTA_PRINTS_FIELDS(Case)

TEST(PrintFields, EachFieldAsItsValue) {
  EXPECT_EQ(::testing::PrintToString(Case{"One", Kind::Special, 42, {9, 200}, [] {}, {3, -4}}),
            R"({"One", 7, 42, {9, 200}, <function>, {3, -4}, "t"})");
  EXPECT_EQ(::testing::PrintToString(Case{nullptr, Kind::Plain, {}, {}, {}, {}, ""}),
            R"({nullptr, 0, nullopt, {}, <no function>, {0, 0}, ""})");
  // Я is the UTF-8 bytes D0 AF, expected as hex escapes.
  EXPECT_EQ(::testing::PrintToString(Case{"Я\"", Kind::Plain, {}, {}, {}, {}, "a\\\n"}),
            R"({"\xD0\xAF\"", 0, nullopt, {}, <no function>, {0, 0}, "a\\\n"})");
}

}  // namespace
}  // namespace parta::testing
