#include "web_classroom.h"

#include <emscripten.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "class_list.h"

// clang-format off
// classroom.js fetched class.txt while the module loaded; its text goes into
// the module's file system at file (outside the stored data folder, so a
// list taken away from the server is gone on the next visit too).
EM_ASYNC_JS(int, parta_page_class_list, (const char* file), {
  // A page without classroom.js (an older copy of index.html) has no list.
  if (typeof partaClassroom === "undefined") return 0;
  const text = await partaClassroom.classList();
  if (text === null) return 0;
  FS.writeFile(UTF8ToString(file), text);
  return 1;
});
EM_JS(void, parta_page_classroom_started, (const char* data_dir), {
  partaClassroom.started(UTF8ToString(data_dir));
});
EM_JS(void, parta_page_pupil_drive, (const char* drive_c), {
  partaClassroom.pupilDrive(UTF8ToString(drive_c));
});
EM_JS(void, parta_page_class_list_error, (const char* message), {
  partaClassroom.showError(UTF8ToString(message));
});
// clang-format on

namespace parta::web {

namespace {
constexpr const char* kListFile = "/tmp/class.txt";
constexpr const char* kListLabel = "class.txt";
}  // namespace

std::optional<starter::Classroom> page_classroom(const Settings& settings) {
  if (parta_page_class_list(kListFile) == 0) return std::nullopt;
  std::ifstream in(kListFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  starter::Classroom room{starter::parse_class_list(text.str(), kListLabel), settings.data_dir,
                          settings.kiosk, bundled_catalogue(), starter::bundled_lesson_files()};
  room.drive_changed = [](const std::filesystem::path& drive_c) {
    parta_page_pupil_drive(drive_c.c_str());
  };
  parta_page_classroom_started(settings.data_dir.c_str());
  return room;
}

void show_class_list_error(const char* message) { parta_page_class_list_error(message); }

}  // namespace parta::web
