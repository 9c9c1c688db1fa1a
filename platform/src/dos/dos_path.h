// DOS name resolution: a DOS name ("C:\LESSONS\CUSPR.DAT", "cuspr.dat",
// "..\x", "d:/pics") becomes a host path inside the directory its drive is
// mapped to, or a DOS error number. Pure functions of a DosState; nothing here
// needs a running machine.
//
// Rules:
// - An optional drive letter and colon (either case) chooses the drive; '\' and
//   '/' both separate components; a name not starting with a separator is
//   relative to the drive's current directory; "." and ".." work as in DOS, and
//   ".." above the root is 3.
// - Each component matches a host entry case-insensitively (ASCII and
//   Cyrillic); an exact match wins, else the first case-insensitive match in
//   byte order. Host names are UTF-8 and programs see them in CP866; host
//   entries that have no CP866 spelling cannot be named.
// - A component that is a symbolic link must end inside the drive's root (its
//   real path), else 5; so must a link whose target is missing. No name reaches
//   a host path outside the drive's root.
// - Control codes and * ? " < > | : (other than after the drive letter) are not
//   allowed in a name: 3 in a directory part, 2 in the file part.
// - A drive that is not mapped (or not a letter) is 15 for directory names and
//   3 for file names. An empty directory name is 3; an empty file name is 2.
// - A file that does not exist yet resolves to its directory plus the name in
//   upper case, the name it is created with.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_state.h"

namespace parta::dos_path {

struct Resolved {
  char drive = 'C';
  std::vector<std::string> parts;  // below the drive's root, CP866, spelt as on disk
  std::filesystem::path host;      // the host path the name stands for
  bool exists = false;             // the last part exists (always true for directories)
  bool is_dir = false;             // it is a directory (a file name can name one)
};

// A directory: 0, or 15 (drive) / 3 (path not found, bad name) / 5 (outside the drive).
int resolve_dir(const DosState& dos, std::string_view name, Resolved& out);

// A file name: 0 with out.exists telling whether the file is there, or
// 3 (drive or directory part) / 2 (bad file part) / 5 (outside the drive).
int resolve_file(const DosState& dos, std::string_view name, Resolved& out);

// Upper case of a CP866 text (ASCII and Cyrillic letters).
std::string upper_cp866(std::string_view cp866);

// "\" or "\LESSONS\X" for a list of parts.
std::string join_dos(const std::vector<std::string>& parts);

}  // namespace parta::dos_path
