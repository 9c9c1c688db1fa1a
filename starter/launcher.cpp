#include "launcher.h"

#include <optional>
#include <string>
#include <vector>

#include "catalogue_entries.h"
#include "lesson_names.h"
#include "notice.h"
#include "parta/cp866.h"
#include "parta/start_request.h"

namespace parta::starter {
namespace {

bool ends_session(int exit_code) {
  return exit_code == kExitScriptExhausted || exit_code == kExitWindowClosed;
}

const LessonProgram* find_built(const Suite& suite, std::string_view lesson) {
  for (const LessonProgram& p : suite.lessons)
    if (p.name == lesson) return &p;
  return nullptr;
}

// The menu reads INDEX.DAT from the root of drive C.
const StartPlace kRootOfC{'C', "\\"};

// The lesson starts where the menu left the current drive and directory.
StartPlace where_menu_left(const RunResult& menu) {
  const std::string_view dir = menu.dos_dir;
  return StartPlace{menu.drive, std::string(dir.size() > 2 ? dir.substr(2) : "\\")};
}

// The name as it can be shown: control codes would move the cursor.
Cp866Text printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return Cp866Text::FromBytes(std::move(name));
}

std::vector<Cp866Text> refusal(const std::string& file) {
  if (file.empty()) return {"Для этого пункта не указана программа."_cp};
  return {"Программа "_cp + printable(file), "не входит в комплект уроков,"_cp,
          "её нельзя запустить из меню."_cp};
}

// A lesson stopped by a checked I/O error or the card files' fatal report:
// the pupil sees the stop's line before the menu comes back, as on a period
// screen that kept it; a line too long for the box goes on at its last
// blank that fits.
std::vector<Cp866Text> stopped(std::string stop_line) {
  std::vector<Cp866Text> lines{"Урок остановлен из-за ошибки:"_cp};
  while (stop_line.size() > kNoticeWidth) {
    std::size_t cut = stop_line.rfind(' ', kNoticeWidth);
    if (cut == std::string::npos || cut == 0) cut = kNoticeWidth;
    lines.push_back(printable(stop_line.substr(0, cut)));
    stop_line.erase(0, stop_line[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(printable(std::move(stop_line)));
  return lines;
}

// Named as the pupil chose it in the menu; by its file name only when the
// catalogue cannot tell.
std::vector<Cp866Text> not_ready(const std::string& name) {
  const Cp866Text line = "Этот урок ещё не готов: "_cp + printable(name);
  if (line.size() <= kNoticeWidth) return {line};
  return {"Этот урок ещё не готов:"_cp, printable(name)};
}

std::string lesson_title(Session& session, const RunResult& menu, const std::string& file) {
  const auto drive_c = session.settings().drives.find('C');
  if (drive_c == session.settings().drives.end()) return file;
  const std::filesystem::path index = drive_c->second / "INDEX.DAT";
  need_content(session.host(), index);  // a page's share may not have sent it yet
  return title_in_catalogue(index, menu.dos_dir, file).value_or(file);
}

// The program as the window names it: the pupil's name first.
struct Titled {
  std::string title;
  ProgramInfo info;
  Titled(const ProgramInfo& program, const std::string& pupil)
      : title(pupil.empty() ? program.title : pupil + " — " + program.title), info(program) {
    info.title = title.c_str();
  }
};

}  // namespace

int run_suite(Session& session, const Suite& suite) {
  for (;;) {
    const Titled menu_program(suite.menu, suite.pupil);
    const RunResult menu = session.run(menu_program.info, kRootOfC);
    if (menu.exit_code == start_request::kExitEnd) return 0;
    if (menu.exit_code != start_request::kExitStart) return menu.exit_code;

    const std::string file = start_request::FileName(menu.request);
    const std::optional<std::string_view> lesson = lesson_for_file(file);
    const LessonProgram* built = lesson ? find_built(suite, *lesson) : nullptr;
    int exit_code = 0;
    if (built != nullptr) {
      const Titled lesson_program(built->program(), suite.pupil);
      const RunResult lesson_run = session.run(lesson_program.info, where_menu_left(menu));
      exit_code = lesson_run.exit_code;
      if (!lesson_run.stop_line.empty() && session.host().live_keyboard() &&
          !ends_session(exit_code))
        exit_code = show_notice(session, stopped(lesson_run.stop_line)).exit_code;
    } else {
      exit_code = show_notice(session,
                              lesson ? not_ready(lesson_title(session, menu, file)) : refusal(file))
                      .exit_code;
    }
    if (ends_session(exit_code)) return exit_code;
  }
}

}  // namespace parta::starter
