/*
 * Connects the storage calls to the page's partaStorage object. Mounting, handing over and
 * fetching a file suspend the program until the page's promise settles; the other two return at
 * once.
 */
#include <emscripten.h>

#include "parta/page_storage.h"

// clang-format off
EM_ASYNC_JS(void, parta_storage_mount, (const char* dir), { await partaStorage.mount(UTF8ToString(dir)); });
// Not awaited, so work that filesChanged leaves to a promise may still be running when the program
// goes on.
EM_JS(void, parta_storage_files_changed, (), { partaStorage.filesChanged(); });
EM_ASYNC_JS(void, parta_storage_hand_over, (), { await partaStorage.handOver(); });
EM_ASYNC_JS(void, parta_storage_fetch_file, (const char* path), { await partaStorage.fetchFile(UTF8ToString(path)); });
EM_JS(void, parta_storage_unsaved_work, (int unsaved), { partaStorage.setUnsavedWork(unsaved != 0); });
// clang-format on

namespace parta::storage {

void mount(const char* dir) { parta_storage_mount(dir); }
void files_changed() { parta_storage_files_changed(); }
void hand_over() { parta_storage_hand_over(); }
void fetch_file(const char* path) { parta_storage_fetch_file(path); }
void unsaved_work(bool unsaved) { parta_storage_unsaved_work(unsaved ? 1 : 0); }

}  // namespace parta::storage
