#include "classroom.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "first_start.h"
#include "folder_lock.h"
#include "notice.h"
#include "parta/cp866.h"
#include "picker.h"
#include "pupil_folder.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

bool ends_session(int exit_code) {
  return exit_code == kExitScriptExhausted || exit_code == kExitWindowClosed;
}

std::string first_line(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  return line;
}

// The pupil's folder holds the pupil's own name, written on the first
// start. A folder that names someone else (a hash shared by two names of
// different class lists) is never used for this pupil.
bool folder_is_the_pupils(const fs::path& dir, const Pupil& pupil) {
  const fs::path file = dir / kPupilNameFile;
  if (fs::exists(file)) return first_line(file) == pupil.name;
  fs::create_directories(dir);
  std::ofstream(file, std::ios::binary) << pupil.name << "\n";
  return true;
}

// Shown in the window, or said on stderr headless; then the picker again.
int tell(Session& session, const std::vector<std::string>& lines_utf8) {
  std::vector<Cp866Text> lines;
  std::string plain;
  for (const std::string& l : lines_utf8) {
    lines.push_back(to_cp866(l).substr(0, kNoticeWidth));
    plain += (plain.empty() ? "" : " ") + l;
  }
  std::fprintf(stderr, "parta: %s\n", plain.c_str());
  if (!session.host().live_keyboard()) return 0;
  return show_notice(session, lines).exit_code;
}

// The pupil's drive is in use until their suite ends, also by an error.
class DriveInUse {
 public:
  DriveInUse(const Classroom& room, const fs::path& drive_c) : room_(room) {
    if (room_.drive_changed) room_.drive_changed(drive_c);
  }
  ~DriveInUse() {
    if (room_.drive_changed) room_.drive_changed({});
  }
  DriveInUse(const DriveInUse&) = delete;
  DriveInUse& operator=(const DriveInUse&) = delete;

 private:
  const Classroom& room_;
};

// The pupil's own suite on their folder, or a notice why not.
int run_pupil(Session& session, const Suite& suite, const Classroom& room, const Pupil& pupil) {
  const fs::path dir = pupil_dir(room.data_dir, pupil);
  if (!folder_is_the_pupils(dir, pupil))
    return tell(session,
                {"Папка " + pupil.folder, "принадлежит другому ученику.", "Сообщите учителю."});
  const FolderLock lock(dir);
  if (lock.state() == FolderLock::State::InUse)
    return tell(session,
                {"Парта уже запущена для ученика", pupil.name,
                 lock.holder().empty() ? "на другом компьютере." : "(" + lock.holder() + ")."});
  if (lock.state() == FolderLock::State::Unlocked)
    std::fprintf(stderr, "parta: %s takes no locks; going on without\n", dir.c_str());
  Settings& s = session.settings();
  s.drives['C'] = lay_out_drive_c(dir, room.catalogue, room.files);
  s.current_drive = 'C';
  s.printer_dir = dir / "printer";
  s.pupil = pupil.name;            // the printer jobs' title
  session.host().files_changed();  // the first start's drive C
  const int code = [&] {
    const DriveInUse in_use(room, s.drives['C']);
    return run_suite(session, Suite{suite.menu, suite.lessons, pupil.name});
  }();
  session.host().files_changed();
  return code;
}

}  // namespace

fs::path pupil_dir(const fs::path& data_dir, const Pupil& pupil) {
  return data_dir / "pupils" / pupil.folder;
}

int run_classroom(Session& session, const Suite& suite, const Classroom& room) {
  std::size_t row = 0;
  for (;;) {
    const Pick pick = pick_pupil(session, room.pupils, room.kiosk, row);
    if (ends_session(pick.run.exit_code)) return pick.run.exit_code;
    if (!pick.chosen) return 0;
    row = *pick.chosen;
    const Pupil& pupil = room.pupils[row];
    const fs::path dir = pupil_dir(room.data_dir, pupil);
    int code = 0;
    try {
      code = run_pupil(session, suite, room, pupil);
    } catch (const fs::filesystem_error& e) {
      // A share gone or read-only: said, and the next pupil may try.
      std::fprintf(stderr, "parta: %s\n", e.what());
      code = tell(session, {"Папка ученика недоступна:", dir.string(), "Сообщите учителю."});
    }
    if (ends_session(code)) return code;
  }
}

}  // namespace parta::starter
