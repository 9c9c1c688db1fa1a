// Settings in layers: the defaults, the machine's settings file, the user's,
// then the environment, each over the one before.
//
// A settings file (parta.conf) is UTF-8 text, at most 64 KB, of KEY = VALUE
// lines with no sections:
//
//   # a comment
//   ; a comment too
//   printer = |lp -d room12
//   pace = 1 ; after a blank, ";" begins a comment ("#" there is the value's)
//
// Keys and their environment variables:
//
//   printer     PARTA_PRINTER     a file, |COMMAND, or offline (a value that
//                                 names a program, its | forgotten, is refused)
//   pace        PARTA_PACE        a number from 0 to 100
//   sound       PARTA_SOUND       on | off
//   fullscreen  PARTA_FULLSCREEN  on | off
//   data        PARTA_DATA        the folder of drive C and the pupils' folders
//   class       PARTA_CLASS       the class list file
//   kiosk       PARTA_KIOSK       on | off
//   palette     PARTA_PALETTE     cga | projector
//   print_timeout  PARTA_PRINT_TIMEOUT  seconds (1-3600) a printer command may
//                                 take nothing of its job before it is ended
//
// A relative folder or file in a settings file is taken from that file's
// folder; in the environment, from the current folder. An empty class (in a
// later file, or PARTA_CLASS set empty) switches an earlier class list off.
// Refused with the file and the line, so nothing is left out or cut
// silently: a line that is not KEY = VALUE ("KEY: VALUE" too), an unknown
// key, a key given twice in one file, a section, a continued line (one
// beginning with blanks), a NUL byte or another control character, text
// that is not UTF-8, a line of more than 198 characters (counted after its
// line end, LF or CRLF, is taken off) and a bad value. A settings file that
// is not a regular file (a FIFO, a device, a folder; /dev/null reads as an
// empty file), is larger than 64 KB or cannot be read is refused by name.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "parta/session.h"

namespace parta {

// The machine's settings file.
inline constexpr const char* kMachineSettingsFile = "/etc/parta/parta.conf";

struct SettingsFiles {
  std::optional<std::filesystem::path> machine;
  std::optional<std::filesystem::path> user;
  bool user_must_exist = false;  // named by PARTA_CONFIG
};

// The machine's file (PARTA_SYSTEM_CONFIG names another; "none" or empty:
// none, as the tree's tests run), and the user's: PARTA_CONFIG, or
// $XDG_CONFIG_HOME/parta/parta.conf (~/.config when unset).
SettingsFiles settings_files_from_env();

// A bad settings file or variable: the message names the file and line, or
// the variable, and what is allowed.
class SettingsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One key of the files as it is in force, and where it came from:
// "file:/etc/parta/parta.conf:3", "env:PARTA_PACE" or "default".
struct SettingSource {
  std::string key;
  std::string value;
  std::string origin;
};

struct LoadedSettings {
  Settings settings;
  std::vector<SettingSource> sources;  // every key, in the order of the list above
};

// Throws SettingsError for a bad file or variable, and when a file cannot
// be read (a missing file is no error unless PARTA_CONFIG names it).
LoadedSettings load_settings(const SettingsFiles& files);

// A settings file's lines as KEY = VALUE, with their line numbers (from 1).
struct SettingsLine {
  int line = 0;
  std::string key, value;
};
// Throws SettingsError naming the file and line for what the syntax refuses.
std::vector<SettingsLine> read_settings_file(const std::filesystem::path& file);
// The same for text already read; label names it in messages.
std::vector<SettingsLine> parse_settings_text(std::string_view text, const std::string& label);

}  // namespace parta
