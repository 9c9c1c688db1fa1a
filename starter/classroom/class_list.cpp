/*
 * Turns the text of a class list into Pupil records, or throws a ClassListError at the first bad
 * line. read_class_list loads the bytes and hands them to parse_class_list, which cuts off one
 * line at a time, trims and checks it, and looks it up in three maps of the lines before. Names
 * and ids are compared normalised, while the records keep the spelling of the list.
 */
#include "class_list.h"

#include <fstream>
#include <map>
#include <sstream>

#include "pupil_folder.h"

namespace parta::starter {
namespace {

// The line feed is not among them, since the lines are already split; '\r' is, so that a list with
// CRLF line ends reads the same.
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
    if (!next_code_point(name, i, c)) return "not UTF-8 text";
    // The line is trimmed by now, so a tab at its ends passes, but one inside it, also beside the
    // semicolon, is refused here.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return "a control character";
  }
  return {};
}

}  // namespace

std::vector<Pupil> parse_class_list(std::string_view text, const std::string& label) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string class_key = std::filesystem::path(label).stem().string();
  std::vector<Pupil> pupils;
  std::map<std::string, int> by_id, by_folder;
  std::map<std::string, std::pair<int, std::string>> by_name;  // normalised: line, name
  int line_no = 0;
  // Always throws; line_no is captured by reference, so the second number is the line being read.
  const auto twice = [&](int first, const std::string& what) {
    throw ClassListError(label + ": lines " + std::to_string(first) + " and " +
                         std::to_string(line_no) + " " + what);
  };
  while (!text.empty() || line_no == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_no;
    const std::string_view whole = trimmed(raw);
    if (whole.empty() || whole.front() == '#') continue;
    const std::string where = label + ":" + std::to_string(line_no);
    if (const std::string why = name_problem(whole); !why.empty())
      throw ClassListError(where + ": " + why);
    const std::size_t semi = whole.find(';');
    const std::string_view name = trimmed(whole.substr(0, semi));
    const std::string_view id =
        semi == std::string_view::npos ? std::string_view{} : trimmed(whole.substr(semi + 1));
    if (semi != std::string_view::npos && id.empty())
      throw ClassListError(where + ": no id after \";\" (NAME ; ID)");
    if (name.empty()) throw ClassListError(where + ": no name before \";\" (NAME ; ID)");
    if (id.find(';') != std::string_view::npos)
      throw ClassListError(where + ": one \";\" a line (NAME ; ID)");
    const std::string n(name);
    const std::string key = normalised_name(n);
    // Checked whatever the ids are: two pupils with one normalised name are refused even when
    // their ids differ.
    if (const auto old = by_name.find(key); old != by_name.end())
      twice(old->second.first,
            "name the same pupil, " + n +
                (old->second.second == n
                     ? ""
                     : " (as " + old->second.second + ": letter case, ё and blanks aside)"));
    const std::string id_key = normalised_name(id);
    if (!id.empty())
      if (const auto old = by_id.find(id_key); old != by_id.end())
        twice(old->second, "give one id, " + std::string(id));
    Pupil p{n,
            line_no,
            class_pupil_folder_name(class_key, id, n),
            std::string(id),
            class_key,
            pupil_folder_name(n)};
    // Names and ids differ by now, so this takes two keys with the same readable part and the same
    // hash.
    if (const auto old = by_folder.find(p.folder); old != by_folder.end())
      twice(old->second,
            "would share one folder, " + p.folder + "; write one of the names differently");
    // Recorded only after the line has passed every check, and before p is moved from below.
    by_name[key] = {line_no, n};
    if (!id.empty()) by_id[id_key] = line_no;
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
  // An empty file leaves the text empty, which the parser reports as a list without pupils.
  text << in.rdbuf();
  return parse_class_list(text.str(), file.string());
}

}  // namespace parta::starter
