// The window backend: one SDL window, keyboard, speaker and real-time pacing
// for a whole session of programs.
#pragma once

#include <memory>

#include "parta/host.h"
#include "parta/session.h"

namespace parta {

// Opens the window. Throws std::runtime_error when there is no display.
std::unique_ptr<Host> make_window_host(const Settings& settings);

}  // namespace parta
