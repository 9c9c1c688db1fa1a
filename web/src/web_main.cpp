// parta-web: the whole suite in a web page. Drive C lives in the browser's
// storage or on the site's share (/parta/C, storage.h), laid out on the
// first visit as the launcher lays out its data directory; printer jobs go
// to the print dialog. The suite runs until another tab takes it.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "first_start.h"
#include "launcher.h"
#include "menu.h"
#include "parta/browser_host.h"
#include "parta/cp866.h"
#include "parta/frame.h"
#include "parta/page_storage.h"
#include "parta/unsaved_work.h"
#include "web_classroom.h"

// The 16 text colours, for the page's test functions.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned parta_palette_rgb(int color) {
  return parta::text_rgb(color);
}

// After a fault stopped the programs (web/js/fault.js): the running program's
// unsaved work written to drive C; its DOS name (UTF-8), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* parta_keep_unsaved_work() {
  static std::string name;
  const std::optional<std::string> kept = parta::KeepUnsavedWork();
  name = kept ? parta::to_utf8(parta::Cp866View::FromBytes(*kept)) : std::string();
  return name.c_str();
}

int main() {
  try {
    parta::storage::mount("/parta");
    parta::Settings settings = parta::Settings::from_env();
    settings.data_dir = "/parta";
    settings.printer_dir = "/tmp/printer";
    // With a class list each pupil's drive is laid out when they first pick their name.
    const auto room = parta::web::page_classroom(settings);
    if (!room)
      parta::starter::prepare_drives(settings, parta::bundled_catalogue(),
                                     parta::starter::bundled_lesson_files());
    auto host = parta::make_host(settings);
    host->files_changed();  // the first visit's drive C
    parta::Session session(std::move(settings), std::move(host));
    for (;;) {
      const parta::starter::Suite suite{parta::menu::program(), parta::starter::built_lessons()};
      const int code = room ? parta::starter::run_classroom(session, suite, *room)
                            : parta::starter::run_suite(session, suite);
      session.host().files_changed();
      // Only the page closes the programs here: another tab takes the suite.
      if (code == parta::kExitWindowClosed || !parta::wait_for_restart(session.host())) break;
    }
    parta::storage::hand_over();
    return 0;
  } catch (const parta::starter::ClassListError& e) {
    const std::string message = std::string("parta: ") + e.what();
    std::fprintf(stderr, "%s\n", message.c_str());
    parta::web::show_class_list_error(message.c_str());
    return parta::kExitNoStart;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "parta: %s\n", e.what());
    return 1;
  }
}
