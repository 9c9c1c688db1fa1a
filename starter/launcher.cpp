#include "launcher.h"

#include <optional>
#include <string>
#include <vector>

#include "lesson_names.h"
#include "notice.h"
#include "parta/cp866.h"

namespace parta::starter {
namespace {

constexpr int kMenuStart = 1;
constexpr int kMenuEnd = 10;

bool ends_session(int exit_code) {
  return exit_code == kExitScriptExhausted || exit_code == kExitWindowClosed;
}

// The file name of a start request: length byte, name, zero.
std::string requested_file(const RunResult& r) {
  std::string name;
  for (std::size_t i = 1; i < r.request.size() && r.request[i] != 0; ++i)
    name += static_cast<char>(r.request[i]);
  return name;
}

const LessonProgram* find_built(const Suite& suite, std::string_view lesson) {
  for (const LessonProgram& p : suite.lessons)
    if (p.name == lesson) return &p;
  return nullptr;
}

// The menu reads INDEX.DAT from the root of drive C.
void start_at_root_of_c(Settings& s) {
  s.current_drive = 'C';
  s.cwd.clear();
}

// The lesson starts where the menu left the current drive and directory.
void start_where_menu_left(Settings& s, const RunResult& menu) {
  s.current_drive = menu.drive;
  s.cwd.clear();
  const std::string_view dir = menu.dos_dir;
  s.cwd[menu.drive] = std::string(dir.size() > 2 ? dir.substr(2) : "\\");
}

// The name as it can be shown: control codes would move the cursor.
std::string printable(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = '?';
  return name;
}

std::vector<std::string> refusal(const std::string& file) {
  if (file.empty()) return {"Для этого пункта не указана программа."_cp};
  return {"Программа "_cp + printable(file), "не входит в комплект уроков,"_cp,
          "её нельзя запустить из меню."_cp};
}

std::vector<std::string> not_ready(const std::string& file) {
  return {"Этот урок ещё не готов: "_cp + printable(file)};
}

}  // namespace

int run_suite(Session& session, const Suite& suite) {
  for (;;) {
    start_at_root_of_c(session.settings());
    const RunResult menu = session.run(suite.menu);
    if (menu.exit_code == kMenuEnd) return 0;
    if (menu.exit_code != kMenuStart) return menu.exit_code;

    const std::string file = requested_file(menu);
    const std::optional<std::string_view> lesson = lesson_for_file(file);
    const LessonProgram* built = lesson ? find_built(suite, *lesson) : nullptr;
    int exit_code = 0;
    if (built != nullptr) {
      start_where_menu_left(session.settings(), menu);
      exit_code = session.run(built->program()).exit_code;
    } else {
      start_at_root_of_c(session.settings());
      exit_code = show_notice(session, lesson ? not_ready(file) : refusal(file)).exit_code;
    }
    if (ends_session(exit_code)) return exit_code;
  }
}

}  // namespace parta::starter
