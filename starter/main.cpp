// parta: the whole suite in one window. Without PARTA_DRIVES, drive C is the
// pupil's folder in the data folder, laid out on first start; with a class
// list, each pupil picks their name and gets a folder of their own.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "classroom/classroom.h"
#include "command_line.h"
#include "data_folder.h"
#include "first_start.h"
#include "folder_lock.h"
#include "folder_reason.h"
#include "launcher.h"
#include "menu.h"
#include "notice.h"
#include "parta/cp866.h"
#include "parta/settings_files.h"
#include "settings_report.h"
#include "teacher/class_tools.h"

namespace {

namespace starter = parta::starter;
using parta::operator""_cp;

constexpr int kKioskErrorsInARow = 3;

// Another session holds the data folder: said in the window (then a key) or
// on stderr, and the launcher ends with its own code for it.
int folder_in_use(parta::Settings settings, const starter::FolderLock& lock) {
  const std::string holder = lock.holder().empty() ? "" : " (" + lock.holder() + ")";
  std::fprintf(stderr, "parta: %s is in use by another Parta%s\n", settings.data_dir.c_str(),
               holder.c_str());
  if (settings.backend == "headless") return starter::kExitInUse;
  auto host = parta::make_host(settings);
  parta::Session session(std::move(settings), std::move(host));
  std::vector<parta::Cp866Text> lines = {"Парта уже запущена"_cp, "с этой папкой данных"_cp};
  if (!lock.holder().empty()) lines.push_back(parta::to_cp866(holder.substr(1)));
  lines.push_back("Закройте её и запустите снова."_cp);
  const int code = starter::show_notice(session, lines).exit_code;
  return code == parta::kExitWindowClosed ? code : starter::kExitInUse;
}

// A notice in the window for the pupil (headless: stderr only), then the
// launcher ends with code.
int notice_and_end(parta::Settings settings, std::vector<parta::Cp866Text> lines, int code) {
  if (settings.backend == "headless") return code;
  try {
    auto host = parta::make_host(settings);
    parta::Session session(std::move(settings), std::move(host));
    const int shown = starter::show_notice(session, std::move(lines)).exit_code;
    return shown == parta::kExitWindowClosed ? shown : code;
  } catch (const std::exception&) {
    return code;  // no window: stderr has said it
  }
}

bool data_folder_given(const parta::LoadedSettings& loaded) {
  for (const parta::SettingSource& s : loaded.sources)
    if (s.key == "data") return s.origin != "default";
  return false;
}

// What a start of the suite holds while it runs.
struct Start {
  std::optional<starter::FolderLock> lock;
  std::optional<starter::Classroom> room;
  std::unique_ptr<parta::Session> session;
};

// The command line's answers that read no settings; nothing for the others.
std::optional<int> answer_without_settings(const starter::CommandLine& command) {
  switch (command.action) {
    case starter::Action::Invalid:
      std::fprintf(stderr, "parta: %s\nTry 'parta --help' for more information.\n",
                   command.error.c_str());
      return parta::kExitNoStart;
    case starter::Action::Help:
      std::fputs(starter::kUsage, stdout);
      return 0;
    case starter::Action::Version:
      std::printf("parta %s\n", PARTA_VERSION);
      return 0;
    default:
      return std::nullopt;
  }
}

// The data folder as the start needs it: a named one whose share is missing
// ends the start with a notice; the usual one in the user's home is made
// with its parents on a new account (~/.local/share: the user's own to
// make). An exit code when the start ends here.
std::optional<int> ready_data_folder(const starter::CommandLine& command,
                                     const parta::LoadedSettings& loaded,
                                     const parta::Settings& settings) {
  if (settings.drives_given && !settings.class_list) return std::nullopt;
  const bool given = data_folder_given(loaded);
  if (const std::string why = starter::data_folder_problem(settings.data_dir, given);
      !why.empty()) {
    std::fprintf(stderr, "parta: %s\n", why.c_str());
    if (!given || command.action != starter::Action::Run) return parta::kExitNoStart;
    std::vector<parta::Cp866Text> lines;
    for (const std::string& l : starter::wrap_text(why, starter::kNoticeWidth))
      lines.push_back(parta::to_cp866(l));
    return notice_and_end(settings, std::move(lines), parta::kExitNoStart);
  }
  if (command.action != starter::Action::DataDir) {
    namespace fs = std::filesystem;
    if (!given) fs::create_directories(settings.data_dir.parent_path());
    fs::create_directory(settings.data_dir);
  }
  return std::nullopt;
}

// A class list's room, or the one pupil's drives under the data folder's
// lock (none with PARTA_DRIVES); the catalogue reset asked for. An exit
// code when the start ends here.
std::optional<int> ready_drives(const starter::CommandLine& command, parta::Settings& settings,
                                Start& start) {
  const bool reset = command.action == starter::Action::ResetCatalogue;
  if (settings.class_list) {
    if (reset) {
      std::fprintf(stderr,
                   "parta: with a class list, each pupil has a catalogue of their own; "
                   "nothing was reset\n");
      return parta::kExitNoStart;
    }
    start.room = starter::Classroom{starter::read_class_list(*settings.class_list),
                                    settings.data_dir, settings.kiosk, parta::bundled_catalogue(),
                                    starter::bundled_lesson_files()};
    return std::nullopt;
  }
  if (reset && settings.drives_given) {
    std::fprintf(stderr,
                 "parta: with PARTA_DRIVES set, drive C is not the pupil's folder; "
                 "nothing was reset\n");
    return parta::kExitNoStart;
  }
  if (!settings.drives_given) {
    start.lock.emplace(settings.data_dir);
    if (start.lock->state() == starter::FolderLock::State::InUse)
      return folder_in_use(settings, *start.lock);
    if (start.lock->state() == starter::FolderLock::State::Unlocked)
      std::fprintf(stderr, "parta: %s takes no locks; going on without\n",
                   settings.data_dir.c_str());
  }
  if (reset) {
    if (const auto backup = starter::reset_catalogue(settings.data_dir, parta::bundled_catalogue()))
      std::printf("parta: the bundled catalogue is back; the previous one is %s\n",
                  backup->c_str());
  }
  starter::prepare_drives(settings, parta::bundled_catalogue(), starter::bundled_lesson_files());
  return std::nullopt;
}

// The suite until it ends. A kiosk has no way out but closing the window:
// whatever else ends the suite (a program's own exit code, an error), the
// names or the menu come back. Errors one after another with nothing run
// between them end it, so a fault that recurs at once does not spin.
int run_until_closed(parta::Session& session, const std::optional<starter::Classroom>& room) {
  const starter::Suite suite{parta::menu::program(), starter::built_lessons()};
  const bool kiosk = session.settings().kiosk;
  for (int errors_in_a_row = 0;;) {
    try {
      const int code =
          room ? starter::run_classroom(session, suite, *room) : starter::run_suite(session, suite);
      if (!kiosk || code == parta::kExitWindowClosed || code == parta::kExitScriptExhausted)
        return code;
      if (code != 0)
        std::fprintf(stderr, "parta: the suite ended with %d; it starts again\n", code);
      errors_in_a_row = 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "parta: %s\n", e.what());
      if (!kiosk || ++errors_in_a_row >= kKioskErrorsInARow) return 1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const starter::CommandLine command = starter::parse_command_line(args);
  if (const auto answer = answer_without_settings(command)) return *answer;

  std::optional<parta::Settings> for_notice;  // to say why the data folder cannot be used
  Start start;
  try {
    parta::LoadedSettings loaded = parta::load_settings(parta::settings_files_from_env());
    if (command.action == starter::Action::Settings)
      return starter::report_settings(loaded, stdout, stderr);
    parta::Settings settings = loaded.settings;
    if (command.kiosk) settings.kiosk = true;
    for_notice = settings;
    if (command.action == starter::Action::Class)
      return starter::run_class_tool(command, settings, parta::bundled_catalogue(),
                                     starter::bundled_lesson_files());
    if (const auto ended = ready_data_folder(command, loaded, settings)) return *ended;
    if (command.action == starter::Action::DataDir) {
      std::printf("%s\n", settings.data_dir.c_str());
      return 0;
    }
    if (const auto ended = ready_drives(command, settings, start)) return *ended;
    auto host = parta::make_host(settings);
    start.session = std::make_unique<parta::Session>(std::move(settings), std::move(host));
  } catch (const std::filesystem::filesystem_error& e) {
    // The data folder cannot be used: said with the whole path and why.
    std::fprintf(stderr, "parta: %s\n", e.what());
    if (!for_notice || start.session) return parta::kExitNoStart;
    std::vector<parta::Cp866Text> lines;
    for (const std::string& l : starter::folder_notice("Папка данных недоступна:", e.path1(),
                                                       e.code().value(), {"Сообщите учителю."}))
      lines.push_back(parta::to_cp866(l));
    return notice_and_end(std::move(*for_notice), std::move(lines), parta::kExitNoStart);
  } catch (const std::exception& e) {
    // A bad setting or class list, a data folder that cannot be laid out,
    // or no window (no display): nothing has run, and the code is the
    // programs' own for it.
    std::fprintf(stderr, "parta: %s\n", e.what());
    return parta::kExitNoStart;
  }
  return run_until_closed(*start.session, start.room);
}
