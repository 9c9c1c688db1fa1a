#include <cstdio>
#include <memory>
#include <stdexcept>

#include "parta/session.h"
#include "parta/settings_files.h"

namespace parta {

int run_standalone(const ProgramInfo& program) {
  try {
    Settings settings = load_settings(settings_files_from_env()).settings;
    auto host = make_host(settings);
    Session session(std::move(settings), std::move(host));
    return session.run(program).exit_code;
  } catch (const std::invalid_argument& e) {
    // A bad platform setting or key script: nothing has run yet.
    std::fprintf(stderr, "parta: %s\n", e.what());
    return 2;
  } catch (const std::runtime_error& e) {
    // The host could not start (no display for the window, for example).
    std::fprintf(stderr, "parta: %s\n", e.what());
    return 2;
  }
}

}  // namespace parta
