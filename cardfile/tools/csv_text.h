// CSV as RFC 4180 has it: fields separated by commas, rows by line ends
// (CR LF written; CR LF, LF or CR read, mixed as they come), a field quoted in double quotes when
// it holds a comma, a quote or a line end, a quote inside doubled. Reading goes through libcsv in
// its strict mode; blanks around a field belong to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parta::cardfile::tools {

struct CsvRow {
  std::size_t line = 0;  // where the row begins, from 1
  std::vector<std::string> fields;
};

struct CsvText {
  std::vector<CsvRow> rows;  // empty lines are no rows
  std::string error;         // empty when the whole text is well-formed
  std::size_t error_line = 0;
};

// A UTF-8 byte order mark at the start is skipped.
CsvText ParseCsv(std::string_view text);

// One row with its CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace parta::cardfile::tools
