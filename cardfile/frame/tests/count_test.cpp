/*
 * Checks that CountText puts the number in six columns and follows it with the Russian word form
 * the number calls for, compared in UTF-8.
 */
#include <gtest/gtest.h>

#include "parta/cp866.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

TEST(RecordCount, RussianPluralEndings) {
  struct Case {
    std::int32_t count;
    const char* text;
  };
  // The last digit picks the ending, except for 11 to 14: 21 takes "запись", but 11 and 111 take
  // "записей".
  const Case cases[] = {
      {0, "     0 записей "},    {1, "     1 запись  "},     {2, "     2 записи  "},
      {4, "     4 записи  "},    {5, "     5 записей "},     {11, "    11 записей "},
      {12, "    12 записей "},   {14, "    14 записей "},    {20, "    20 записей "},
      {21, "    21 запись  "},   {22, "    22 записи  "},    {101, "   101 запись  "},
      {111, "   111 записей "},  {112, "   112 записей "},   {114, "   114 записей "},
      {1002, "  1002 записи  "}, {99999, " 99999 записей "},
  };
  for (const Case& c : cases) EXPECT_EQ(to_utf8(CountText(c.count)), c.text) << c.count;
}

}  // namespace
}  // namespace parta::cardfile
