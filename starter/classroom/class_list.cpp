/*
 * Reads a class list into pupils, each with a line number and a folder name, and throws
 * ClassListError at the first problem. Reading from disk only loads the bytes and hands them to
 * the parser, which cuts off one line at a time. Two maps from name and folder to line number let
 * a clash message name both lines.
 */
#include "class_list.h"

#include <fstream>
#include <map>
#include <sstream>

#include "pupil_folder.h"

namespace parta::starter {
namespace {

// Includes '\r', so files with CRLF line ends parse alike; '\n' never gets here because lines are
// cut at it.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty when the name is good text, else why not.
std::string name_problem(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    // Moves i past the character it reads, which is why the loop has no step of its own.
    if (!next_code_point(name, i, c)) return "not UTF-8 text";
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return "a control character";
  }
  return {};
}

}  // namespace

std::vector<Pupil> parse_class_list(std::string_view text, const std::string& label) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Pupil> pupils;
  std::map<std::string, int> by_name, by_folder;
  int line_no = 0;
  // The second condition gives an empty text one turn as a blank line; it then fails below for
  // having no pupils.
  while (!text.empty() || line_no == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_no;
    const std::string_view name = trimmed(raw);
    if (name.empty() || name.front() == '#') continue;
    const std::string where = label + ":" + std::to_string(line_no);
    if (const std::string why = name_problem(name); !why.empty())
      throw ClassListError(where + ": " + why);
    const std::string n(name);
    // Checked before the folder: equal names also give equal folders, and this message is the more
    // useful one.
    if (const auto old = by_name.find(n); old != by_name.end())
      throw ClassListError(label + ": lines " + std::to_string(old->second) + " and " +
                           std::to_string(line_no) + " name the same pupil, " + n);
    Pupil p{n, line_no, pupil_folder_name(n)};
    if (const auto old = by_folder.find(p.folder); old != by_folder.end())
      throw ClassListError(label + ": lines " + std::to_string(old->second) + " and " +
                           std::to_string(line_no) + " would share one folder, " + p.folder +
                           "; write one of the names differently");
    by_name[n] = line_no;
    by_folder[p.folder] = line_no;
    pupils.push_back(std::move(p));
  }
  if (pupils.empty()) throw ClassListError(label + ": no pupils in the class list");
  return pupils;
}

std::vector<Pupil> read_class_list(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ClassListError(file.string() + ": cannot read the class list");
  std::stringstream text;
  text << in.rdbuf();
  return parse_class_list(text.str(), file.string());
}

}  // namespace parta::starter
