// Start-up timing for the backend benchmark: when PARTA_FRAME_LOG names a
// file, the first picture shown appends "first-frame MS" to it, MS being the
// milliseconds since the process started (from /proc, 10 ms steps).
#pragma once

namespace parta::window {

// Call after each picture shown; writes once per process.
void note_frame_shown();

}  // namespace parta::window
