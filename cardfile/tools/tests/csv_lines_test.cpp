// Each row knows the line it begins on, whatever mix of line ends the text
// has: the import's messages name lines a teacher can find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_text.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::cardfile::tools {
namespace {

struct LinesCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> lines;  // of the rows, in order
};
PARTA_PRINTS_FIELDS(LinesCase)

class CsvLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(CsvLines, RowsBeginOnTheirLines) {
  const LinesCase& c = GetParam();
  const CsvText csv = ParseCsv(c.text);
  ASSERT_TRUE(csv.error.empty()) << csv.error;
  std::vector<std::size_t> lines;
  for (const CsvRow& row : csv.rows) lines.push_back(row.line);
  EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CsvLines,
    ::testing::Values(LinesCase{"Lf", "a\nb\nc\n", {1, 2, 3}},
                      LinesCase{"CrLf", "a\r\nb\r\nc\r\n", {1, 2, 3}},
                      LinesCase{"CrAlone", "a\rb\rc", {1, 2, 3}},
                      LinesCase{"Mixed", "a\r\nb\rc\nd\r\n\re\n", {1, 2, 3, 4, 6}},
                      LinesCase{"EmptyLinesOfEachKind", "a\r\n\r\n\n\rb", {1, 5}},
                      LinesCase{"LineEndsInAQuotedField", "\"x\ry\r\nz\",1\nb\n", {1, 4}}),
    parta::testing::CaseName());

}  // namespace
}  // namespace parta::cardfile::tools
