// parta: the whole suite in one window. Without PARTA_DRIVES, drive C is the
// pupil's folder in the user's data directory, laid out on first start.
#include <cstdio>
#include <exception>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "first_start.h"
#include "launcher.h"
#include "menu.h"

int main() {
  try {
    parta::Settings settings = parta::Settings::from_env();
    parta::starter::prepare_drives(settings, parta::bundled_catalogue(),
                                   parta::starter::bundled_lesson_files());
    auto host = parta::make_host(settings);
    parta::Session session(std::move(settings), std::move(host));
    return parta::starter::run_suite(session,
                                     {parta::menu::program(), parta::starter::built_lessons()});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "parta: %s\n", e.what());
    return 1;
  }
}
