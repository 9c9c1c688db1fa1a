// The class list: the pupils who pick their name when the suite starts.
//
// UTF-8 text, one pupil a line; a line whose first character (after blanks)
// is # is a comment, blank lines are skipped, blanks around a name are
// dropped; a UTF-8 byte-order mark is skipped. A line may give the pupil an
// id after a semicolon, "Иванова Ирина ; 7a-14": the pupil's folder then
// follows the id, and the name may be corrected later (pupil_folder.h).
// The pupils keep the order of the file. The list's file name without its
// extension is the class ("7a.txt": 7a). Refused: text that is not UTF-8, a
// control character in a name, a ";" without an id, two names that are one
// when compared normalised (letter case, ё as е, blanks), one id twice, and
// a list without names.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace parta::starter {

struct Pupil {
  std::string name;             // UTF-8, as the list gives it
  int line = 0;                 // in the list, from 1
  std::string folder;           // class_pupil_folder_name(class_key, id, name)
  std::string id = {};          // after ";" in the list; empty when none
  std::string class_key = {};   // the class list's file name without its extension
  std::string old_folder = {};  // pupil_folder_name(name): the earlier rule
};

// A bad class list: the message names the file, the line(s) and why.
class ClassListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// label names the list in messages (its file name); its stem is the class.
std::vector<Pupil> parse_class_list(std::string_view text, const std::string& label);
// Throws ClassListError, also when the file cannot be read.
std::vector<Pupil> read_class_list(const std::filesystem::path& file);

}  // namespace parta::starter
