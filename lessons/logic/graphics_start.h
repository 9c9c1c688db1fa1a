// Switching to the lesson's graphics mode.
#pragma once

namespace parta::logic {

// InitGraph with the CGA driver in `mode`; when that fails, writes
// " Graphics System Error: " and the library's message and ends with code 1.
void StartGraphics(int mode);

}  // namespace parta::logic
