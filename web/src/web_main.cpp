// parta-web: the whole suite in a web page. Drive C lives in the browser's
// storage (mounted at /parta/C), laid out on the first visit as the
// launcher lays out its data directory; printer jobs go to the print dialog.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "first_start.h"
#include "launcher.h"
#include "menu.h"
#include "parta/browser_host.h"
#include "parta/frame.h"
#include "web_classroom.h"

// clang-format off
// The browser's storage (IndexedDB) as the folder dir, read in before the
// suite starts; page::save_files writes it back.
EM_ASYNC_JS(void, parta_page_mount_storage, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  await new Promise(done => FS.syncfs(true, error => {
    if (error) console.warn("parta: cannot read the stored files", error);
    done();
  }));
  partaPage.storageReady(path);
});
// clang-format on

// The 16 text colours, for the page's test functions.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned parta_palette_rgb(int color) {
  return parta::text_rgb(color);
}

int main() {
  try {
    parta_page_mount_storage("/parta");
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
      if (room)
        parta::starter::run_classroom(session, suite, *room);
      else
        parta::starter::run_suite(session, suite);
      session.host().files_changed();
      parta::wait_for_restart(session.host());
    }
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
