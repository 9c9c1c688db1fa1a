// The browser backend: the page's canvas, keyboard, speaker and storage for a
// whole session of programs (built with Emscripten only).
#pragma once

#include <memory>

#include "parta/host.h"
#include "parta/session.h"

namespace parta {

std::unique_ptr<Host> make_browser_host(const Settings& settings);

// Waits for a key that starts the suite again after it ended; the key is
// not handed to a program. False: the page asked the programs to end
// instead (another tab wants the suite).
bool wait_for_restart(Host& host);

}  // namespace parta
