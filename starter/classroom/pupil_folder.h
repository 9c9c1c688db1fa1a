// The folder of a pupil below the data folder's pupils/: a readable Latin
// form of the name and a hash of the whole name, "ivanov-petya-3f9a0c1d2e".
// It depends on the name alone (not on the list's order), and is safe on any
// file system a class share may be on: lower-case ASCII letters, digits and
// '-', so names that differ in letter case only still get two folders.
// The hash keeps two names apart; the pupil's own name is also written into
// the folder (kPupilNameFile), and a folder holding another name is never
// used for this one.
#pragma once

#include <string>
#include <string_view>

namespace parta::starter {

constexpr const char* kPupilNameFile = "pupil.txt";

std::string pupil_folder_name(std::string_view utf8_name);

// The next code point of UTF-8 text at i (moved past it), or nothing for a
// byte that starts no valid sequence (i moves by one).
bool next_code_point(std::string_view text, std::size_t& i, char32_t& out);

}  // namespace parta::starter
