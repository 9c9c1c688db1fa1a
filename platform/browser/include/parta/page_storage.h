// The page's data folder for the browser host: web/js/storage.js (the global
// partaStorage) keeps it in the browser's storage and, when the site names
// one, on a WebDAV share.
#pragma once

namespace parta::storage {

// Waits until this tab holds the suite (one tab of a browser profile runs
// it), then lays the stored data folder out at dir.
void mount(const char* dir);
// Files were closed, committed or erased: what changed goes back (the local
// copy at once, the share in the background).
void files_changed();
// The programs ended for another tab: writes back whatever is left and lets
// that tab have the folder.
void hand_over();
// A file of the share laid out before its content (parta/host.h,
// content_elsewhere): waits until its content is here, or the page gave up
// on it (the share cannot be reached) and told the pupil so.
void fetch_file(const char* path);
// Whether the running program holds unsaved work: closing the tab asks then.
void unsaved_work(bool unsaved);

}  // namespace parta::storage
