// Snapshots of the display, for key-scripted runs.
//
// NAME.png   the display as rendered (640 x 400, 8-bit RGB) in the session's
//            palette
// text mode:
//   NAME.txt   one line per row, UTF-8, exactly as many characters as the
//              mode has columns (trailing blanks kept), each line ended by LF
//   NAME.attr  one line per row, two lower-case hex digits per cell
// graphics mode:
//   NAME.pgm   binary P5 "P5\nW H\n15\n", then one byte per pixel: its colour index
#pragma once

#include <filesystem>
#include <string>

#include "parta/frame.h"
#include "parta/session.h"

namespace parta {

class Machine;

// False when any of the files could not be written.
bool write_snapshot(const Frame& frame, const std::filesystem::path& dir, const std::string& name,
                    TextPalette palette = TextPalette::Cga);

// The machine's display into the session's snapshot directory (snap_dir, else
// the start directory); a failure is reported on stderr and the run goes on.
void take_snapshot(Machine& m, const std::string& name);
void take_snapshot(const Frame& frame, const Settings& settings, const std::string& name);

}  // namespace parta
