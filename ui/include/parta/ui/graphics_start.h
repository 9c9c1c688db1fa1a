// The graphics start of the lessons that end when it fails.
#pragma once

namespace parta::ui {

// InitGraph with the CGA driver in `mode`. When that fails, writes
// " Graphics System Error: " and the library's message on a line of its own
// and ends the program with exit code 1.
void StartGraphics(int mode);

}  // namespace parta::ui
