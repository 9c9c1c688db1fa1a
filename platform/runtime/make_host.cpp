/*
 * Picks the host a session runs on: with window support, every backend but "headless" gets a
 * window; without it, the setting is ignored.
 */
#include <memory>

#include "parta/host.h"
#include "parta/session.h"

#ifdef PARTA_HAVE_WINDOW
#include "parta/window_host.h"
#endif

namespace parta {

std::unique_ptr<Host> make_host(const Settings& settings) {
#ifdef PARTA_HAVE_WINDOW
  if (settings.backend != "headless") return make_window_host(settings);
#else
  (void)settings;
#endif
  return std::make_unique<HeadlessHost>();
}

}  // namespace parta
