// Reads a settings file with inih (format in parta/settings_files.h). inih
// itself would take a section, an indented continuation line or a line of
// more than its buffer without a word; the reader below hands it whole lines
// only and refuses those first.
#include <ini.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "parta/settings_files.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

struct Reading {
  std::string text;
  std::size_t at = 0;
  int line = 0;
  std::string file;
  std::string error;  // the first refusal, "FILE:LINE: why"
  int error_line = 0;
  std::map<std::string, int> seen;
  std::vector<SettingsLine> lines;

  void refuse(int at_line, const std::string& why) {
    if (!error.empty()) return;
    error = file + ":" + std::to_string(at_line) + ": " + why;
    error_line = at_line;
  }
};

constexpr int kMaxLine = 200;  // inih's buffer (INI_MAX_LINE)

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// inih's reader: the next line, or nullptr at the end.
char* next_line(char* out, int room, void* stream) {
  auto& r = *static_cast<Reading*>(stream);
  if (r.at >= r.text.size()) return nullptr;
  std::size_t end = r.text.find('\n', r.at);
  end = end == std::string::npos ? r.text.size() : end + 1;
  std::string line = r.text.substr(r.at, end - r.at);
  r.at = end;
  ++r.line;
  std::size_t first = 0;
  while (first < line.size() && blank(line[first])) ++first;
  const char c = first < line.size() ? line[first] : '\n';
  const bool comment = c == '#' || c == ';' || c == '\n';
  if (static_cast<int>(line.size()) >= std::min(room, kMaxLine)) {
    r.refuse(r.line, "the line is longer than " + std::to_string(kMaxLine - 2) + " characters");
    line = "\n";
  } else if (c == '[') {
    r.refuse(r.line, "sections are not used: the keys stand at the top of the file");
    line = "\n";
  } else if (first > 0 && !comment) {
    r.refuse(r.line, "a line begins with blanks; write each key at the start of its line");
    line = "\n";
  }
  std::memcpy(out, line.c_str(), line.size() + 1);
  return out;
}

int on_key(void* user, const char* section, const char* name, const char* value) {
  (void)section;  // none: the reader refuses them
  auto& r = *static_cast<Reading*>(user);
  const std::string key = name;
  if (const auto old = r.seen.find(key); old != r.seen.end()) {
    r.refuse(r.line, key + " is given twice (first on line " + std::to_string(old->second) + ")");
    return 1;
  }
  r.seen[key] = r.line;
  r.lines.push_back({r.line, key, value});
  return 1;
}

}  // namespace

std::vector<SettingsLine> read_settings_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  if (!in || fs::is_directory(file, ec))
    throw SettingsError(file.string() + ": cannot read the settings file");
  std::stringstream text;
  text << in.rdbuf();
  Reading r;
  r.text = text.str();
  r.file = file.string();
  const int bad_line = ini_parse_stream(&next_line, &r, &on_key, &r);
  if (!r.error.empty() && (bad_line <= 0 || r.error_line < bad_line)) throw SettingsError(r.error);
  if (bad_line > 0)
    throw SettingsError(r.file + ":" + std::to_string(bad_line) +
                        ": expected KEY = VALUE (or a # comment)");
  if (bad_line < 0) throw SettingsError(r.file + ": cannot read the settings file");
  return r.lines;
}

}  // namespace parta
