// The class list: the pupils who pick their name when the suite starts.
//
// UTF-8 text, one pupil a line; a line whose first character (after blanks)
// is # is a comment, blank lines are skipped, blanks around a name are
// dropped; a UTF-8 byte-order mark is skipped. The pupils keep the order of
// the file. Refused: text that is not UTF-8, a control character in a name,
// the same name twice, and a list without names.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace parta::starter {

struct Pupil {
  std::string name;    // UTF-8, as the list gives it
  int line = 0;        // in the list, from 1
  std::string folder;  // pupil_folder_name(name)
};

// A bad class list: the message names the file, the line(s) and why.
class ClassListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// label names the list in messages (its file name).
std::vector<Pupil> parse_class_list(std::string_view text, const std::string& label);
// Throws ClassListError, also when the file cannot be read.
std::vector<Pupil> read_class_list(const std::filesystem::path& file);

}  // namespace parta::starter
