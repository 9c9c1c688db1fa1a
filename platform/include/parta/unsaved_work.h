// Work the pupil typed into no file yet, kept when a host must stop a program
// at once and cannot ask (the browser page after a fault): the program says
// what it holds, the host writes it as a new file beside the program's own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace parta {

struct UnsavedWork {
  std::string extension;               // of the program's own files, e.g. "PSN"
  std::function<std::string()> bytes;  // as the program would save them; made only to keep them
};

// What the running program would lose (nothing: std::nullopt), asked at
// any key wait without side effects (a browser tab's close asks while there
// is some, as the window's close request asks the close handler) and when
// it must be kept. Holds for the rest of the run.
void SetUnsavedWork(std::function<std::optional<UnsavedWork>()> source);

// Whether the running program holds unsaved work; false while none runs.
bool UnsavedWorkNow();

// Writes the running program's unsaved work as a new file KEPT.EXT (KEPT1 to
// KEPT9 when taken) in its current directory; returns its DOS name
// ("C:\GEOMETRY\KEPT.PSN", CP866), or nothing when there is none to keep or
// it cannot be written. Plain file I/O: safe to call when the program's own
// stack was abandoned.
std::optional<std::string> KeepUnsavedWork();

}  // namespace parta
