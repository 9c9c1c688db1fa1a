// Drives, current directories and program exit.
#include "parta/dos.h"

#include <cstdio>

#include "dos/dos_path.h"
#include "machine/machine.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "text/graphics_teletype.h"

namespace parta {
namespace {

char upper_letter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Both maps are filled for every configured drive before a directory is resolved, because
// resolve_dir works on this same state. Each drive starts at its root.
void init_dos(DosState& dos, const Settings& settings, const std::optional<StartPlace>& place) {
  dos.drives.clear();
  dos.cwd.clear();
  for (const auto& [letter, root] : settings.drives) {
    dos.drives[upper_letter(letter)] = root;
    dos.cwd[upper_letter(letter)] = "\\";
  }
  // A start place stands for the settings' drive and directories.
  const std::map<char, std::string> place_dirs =
      place ? std::map<char, std::string>{{place->drive, place->dir}} : settings.cwd;
  dos.drive = upper_letter(place ? place->drive : settings.current_drive);
  for (const auto& [letter, dir] : place_dirs) {
    const char drive = upper_letter(letter);
    // A directory given for a drive without a root is skipped, so cwd gets no entry for it.
    if (!dos.drives.contains(drive)) continue;
    std::string name{drive, ':'};
    // The name is made absolute: drive c with WORK becomes C:\WORK, and an empty directory becomes
    // C:\.
    if (dir.empty() || !is_separator(dir.front())) name += '\\';
    name += dir;
    dos_path::Resolved resolved;
    // A directory that does not resolve is no error here: the drive stays at the root set above.
    if (dos_path::resolve_dir(dos, name, resolved) == 0)
      dos.cwd[drive] = dos_path::join_dos(resolved.parts);
  }
}

std::string dos_current_dir(const DosState& dos) {
  const auto it = dos.cwd.find(dos.drive);
  return std::string{dos.drive, ':'} + (it == dos.cwd.end() ? std::string("\\") : it->second);
}

// Returns an empty path when the current drive has no root; sweep_start_dir relies on that to skip
// its sweep.
std::filesystem::path dos_current_host_dir(const DosState& dos) {
  const auto root = dos.drives.find(dos.drive);
  if (root == dos.drives.end()) return {};
  std::filesystem::path host = root->second;
  if (const auto it = dos.cwd.find(dos.drive); it != dos.cwd.end()) {
    std::string part;
    for (char c : it->second + "\\") {
      if (c != '\\') {
        part += c;
      } else if (!part.empty()) {
        host /= to_utf8(Cp866View::FromBytes(part));
        part.clear();
      }
    }
  }
  return host;
}

}  // namespace parta

namespace parta::dos {

int ChDir(Cp866View path_text) {
  const std::string_view path = path_text.bytes();
  DosState& dos = current_machine().dos;
  dos_path::Resolved resolved;
  // Returning before the assignments leaves drive and directory as they were when the path does
  // not resolve.
  if (const int err = dos_path::resolve_dir(dos, path, resolved)) return err;
  dos.cwd[resolved.drive] = dos_path::join_dos(resolved.parts);
  dos.drive = resolved.drive;  // differs only when the path names a drive
  return 0;
}

// Drives count from 0 for A, so C is 2.
int GetDisk() { return current_machine().dos.drive - 'A'; }

void SetDisk(int drive) {
  DosState& dos = current_machine().dos;
  if (drive < 0 || drive >= 26) return;
  const char letter = static_cast<char>('A' + drive);
  // A letter without a configured drive is ignored, and the current drive stays.
  if (dos.drives.contains(letter)) dos.drive = letter;
}

Cp866Text GetDir() { return Cp866Text::FromBytes(dos_current_dir(current_machine().dos)); }

// As the throw unwinds the stack, a File made by Create and not yet closed or committed drops its
// staging file.
void ExitProgram(int code) { throw ProgramExit{code}; }

void RunError(int code, Cp866View place) {
  const Cp866Text line = Cp866Text::FromBytes("Runtime error " + std::to_string(code) + " at " +
                                              std::string(place.bytes()) + ".");
  std::fprintf(stderr, "%s\n", to_utf8(line).c_str());
  Machine& m = current_machine();
  // Taken before WriteLn, which moves the cursor: the teletype call needs the place where the line
  // began.
  const int col = m.frame.cursor_x, row = m.frame.cursor_y;
  crt::WriteLn(line);
  teletype_line_on_graphics(m, line.bytes(), col, row);
  m.stop_line = line.bytes();
  throw ProgramExit{code};
}

// Unlike RunError, this writes nothing to the emulated screen: the line goes to stderr and
// stop_line only.
void StopProgram(int code, Cp866View line) {
  std::fprintf(stderr, "%s\n", to_utf8(line).c_str());
  current_machine().stop_line = line.bytes();
  throw ProgramExit{code};
}

}  // namespace parta::dos
