#include "classroom.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "data_folder.h"
#include "first_start.h"
#include "folder_lock.h"
#include "folder_reason.h"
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

// A folder of the earlier rule: named by pupil_folder_name of the name in
// its pupil.txt, which holds no class (so no class's folder is ever taken
// for one, also one a teacher tool made).
bool earlier_rule_folder(const fs::path& dir) {
  std::ifstream in(dir / kPupilNameFile, std::ios::binary);
  std::string name, line;
  if (!std::getline(in, name)) return false;
  while (std::getline(in, line))
    if (line.starts_with("class: ")) return false;
  return dir.filename() == pupil_folder_name(name);
}

// The pupil's folder of the earlier rule, when it is there and theirs: the
// one named by pupil_folder_name, or one whose pupil.txt names them
// normalised ("Ёлкин" for "Елкин").
std::optional<fs::path> earlier_folder(const fs::path& data_dir, const Pupil& pupil) {
  const fs::path pupils = data_dir / "pupils";
  const auto theirs = [&](const fs::path& dir) {
    std::error_code ec;
    if (fs::is_symlink(dir, ec) || !fs::is_directory(dir, ec)) return false;
    try {
      return earlier_rule_folder(dir) && folder_is_the_pupils(dir, pupil);
    } catch (const fs::filesystem_error&) {
      return false;
    }
  };
  if (!pupil.old_folder.empty() && theirs(pupils / pupil.old_folder))
    return pupils / pupil.old_folder;
  std::error_code ec;
  for (fs::directory_iterator it(pupils, ec), end; !ec && it != end; it.increment(ec))
    if (theirs(it->path())) return it->path();
  return std::nullopt;
}

// Every file below dir with its content here: a host that keeps files
// elsewhere until they are opened (a page's share) fetches them first, so
// that a folder moved whole takes its files along, not their placeholders.
bool content_all_here(Host& host, const fs::path& dir) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !need_content(host, it->path())) return false;
  return !ec;
}

// The pupil's folder for their start: the class's folder, made from their
// folder of the earlier rule when that is there (moved whole, so their work
// stays theirs), else new. Nothing is made above the data folder.
fs::path claim_pupil_dir(Host& host, const fs::path& data_dir, const Pupil& pupil) {
  const fs::path dir = data_dir / "pupils" / pupil.folder;
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    make_folders_below(data_dir, "pupils");
    const auto earlier = earlier_folder(data_dir, pupil);
    if (earlier && content_all_here(host, *earlier)) {
      // Another computer may move it first: then the class folder is there.
      fs::rename(*earlier, dir, ec);
      if (!ec) std::fprintf(stderr, "parta: %s is now %s\n", earlier->c_str(), dir.c_str());
    }
    make_folders_below(data_dir, fs::path("pupils") / pupil.folder);
  }
  return dir;
}

// Shown in the window, or said on stderr headless; then the picker again.
int tell(Session& session, const std::vector<std::string>& lines_utf8) {
  std::vector<Cp866Text> lines;
  std::string plain;
  for (const std::string& l : lines_utf8) {
    for (const std::string& part : wrap_text(l, kNoticeWidth)) lines.push_back(to_cp866(part));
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
  const fs::path dir = claim_pupil_dir(session.host(), room.data_dir, pupil);
  if (!folder_is_the_pupils(dir, pupil))
    return tell(session,
                {"Папка", dir.string(), "принадлежит другому ученику.", "Сообщите учителю."});
  const FolderLock lock(dir);
  if (lock.state() == FolderLock::State::InUse)
    return tell(session,
                {"Парта уже запущена для ученика", pupil.name,
                 lock.holder().empty() ? "на другом компьютере." : "(" + lock.holder() + ")."});
  if (lock.state() == FolderLock::State::Unlocked)
    std::fprintf(stderr, "parta: %s takes no locks; going on without\n", dir.c_str());
  write_pupil_file(dir, pupil);  // the name as the list has it now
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
  const fs::path dir = data_dir / "pupils" / pupil.folder;
  std::error_code ec;
  if (fs::exists(dir, ec)) return dir;
  // Not started since the class folders came: the folder of the earlier rule.
  const fs::path earlier = data_dir / "pupils" / pupil.old_folder;
  try {
    if (!pupil.old_folder.empty() && earlier_rule_folder(earlier) &&
        folder_is_the_pupils(earlier, pupil))
      return earlier;
  } catch (const fs::filesystem_error&) {
  }
  return dir;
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
      // A share gone or read-only: said with the whole path and why, and
      // the next pupil may try.
      std::fprintf(stderr, "parta: %s\n", e.what());
      code = tell(session,
                  folder_notice("Папка ученика недоступна:", e.path1().empty() ? dir : e.path1(),
                                e.code().value(), {"Сообщите учителю."}));
    }
    if (ends_session(code)) return code;
  }
}

}  // namespace parta::starter
