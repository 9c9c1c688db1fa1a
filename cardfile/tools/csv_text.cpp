#include "csv_text.h"

#include <csv.h>

namespace parta::cardfile::tools {
namespace {

struct Reader {
  CsvText out;
  CsvRow row;
  std::size_t line = 1;      // the line being fed
  std::size_t next_row = 1;  // where the next row begins
  bool in_row = false;
};

void OnField(void* field, std::size_t length, void* data) {
  auto& r = *static_cast<Reader*>(data);
  if (!r.in_row) {
    r.row.line = r.next_row;
    r.in_row = true;
  }
  r.row.fields.emplace_back(static_cast<const char*>(field), length);
}

void OnRowEnd(int, void* data) {
  auto& r = *static_cast<Reader*>(data);
  if (!r.in_row) r.row.line = r.next_row;
  r.out.rows.push_back(std::move(r.row));
  r.row = {};
  r.in_row = false;
  r.next_row = r.line + 1;
}

int NoBlanks(unsigned char) { return 0; }

constexpr int kRowNotBegun = 0;  // libcsv's parser state between rows

// The last byte of the line that begins at `at`: its LF, or a CR that no LF
// follows (CR LF, LF and CR alone each end one line, in any mix); npos for a
// last line without an end.
std::size_t LineEnd(std::string_view text, std::size_t at) {
  const std::size_t end = text.find_first_of("\r\n", at);
  if (end == std::string_view::npos || text[end] == '\n') return end;
  return end + 1 < text.size() && text[end + 1] == '\n' ? end + 1 : end;
}

}  // namespace

CsvText ParseCsv(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(&parser, NoBlanks);
  Reader r;
  // Line by line, so that each row knows the line it begins on.
  std::size_t at = 0;
  bool ok = true;
  while (ok && at < text.size()) {
    const std::size_t end = LineEnd(text, at);
    const std::size_t n = (end == std::string_view::npos ? text.size() : end + 1) - at;
    ok = csv_parse(&parser, text.data() + at, n, OnField, OnRowEnd, &r) == n;
    if (ok) {
      at += n;
      if (end != std::string_view::npos) {
        // Nothing begun at the end of the line: the next row begins below.
        if (parser.pstate == kRowNotBegun && !r.in_row) r.next_row = r.line + 1;
        ++r.line;
      }
    }
  }
  if (ok) ok = csv_fini(&parser, OnField, OnRowEnd, &r) == 0;
  if (!ok) {
    r.out.error = csv_strerror(csv_error(&parser));
    r.out.error_line = r.line;
  }
  csv_free(&parser);
  return std::move(r.out);
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

}  // namespace parta::cardfile::tools
