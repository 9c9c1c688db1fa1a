// The folder of a pupil below the data folder's pupils/: a readable Latin
// form and a hash, "ivanov-petya-3f9a0c1d2e", safe on any file system a
// class share may be on (lower-case ASCII letters, digits and '-').
//
// The folder comes from the class (the class list's file name without its
// extension: 7a.txt is class "7a") and the pupil's id where the list gives
// one, else the pupil's name compared normalised (letter case, ё as е, runs
// of blanks as one): so two classes in one data folder never meet, and
// "Ёлкин" and "Елкин" are one pupil. A pupil with an id keeps their folder
// when the name is corrected.
//
// Folders made by the earlier rule (the name's exact bytes alone,
// pupil_folder_name) are still found: a pupil whose class folder is not
// there yet takes over their folder of the earlier rule when its pupil.txt
// names them.
//
// pupil.txt (kPupilNameFile) holds the pupil's name (UTF-8) on its first
// line, then "class: CLASS" and, with an id, "id: ID". A folder whose
// pupil.txt names another pupil is never used for this one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace parta::starter {

struct Pupil;

constexpr const char* kPupilNameFile = "pupil.txt";

// The earlier rule: from the name's exact bytes alone.
std::string pupil_folder_name(std::string_view utf8_name);

// The folder of a pupil of a class: from the class and the id, or the
// class and the normalised name.
std::string class_pupil_folder_name(std::string_view class_key, std::string_view id,
                                    std::string_view utf8_name);

// Lower case (Cyrillic and Latin), ё as е, blanks run together and trimmed.
std::string normalised_name(std::string_view utf8_name);

// The next code point of UTF-8 text at i (moved past it), or nothing for a
// byte that starts no valid sequence (i moves by one).
bool next_code_point(std::string_view text, std::size_t& i, char32_t& out);

// Whether dir may be used for the pupil: its pupil.txt is missing or names
// them (by id where both have one, else by the normalised name). A
// pupil.txt that cannot be read (no rights) throws filesystem_error.
bool folder_is_the_pupils(const std::filesystem::path& dir, const Pupil& pupil);

// Whether the text of a pupil.txt names the pupil, as folder_is_the_pupils
// compares them.
bool pupil_text_names(std::string_view text, const Pupil& pupil);
// Whether a pupil.txt with this text makes its folder one of the earlier
// rule: no class in it, and the folder named by pupil_folder_name of its name.
bool pupil_text_is_of_earlier_rule(std::string_view text, std::string_view folder);

// What pupil.txt holds for the pupil.
std::string pupil_file_text(const Pupil& pupil);

// Writes dir/pupil.txt for the pupil (replacing it whole), never through
// a symbolic link. Throws filesystem_error.
void write_pupil_file(const std::filesystem::path& dir, const Pupil& pupil);

}  // namespace parta::starter
