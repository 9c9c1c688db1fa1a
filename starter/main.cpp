// parta: the whole suite in one window. Without PARTA_DRIVES, drive C is the
// pupil's folder in the user's data directory, laid out on first start.
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "command_line.h"
#include "first_start.h"
#include "launcher.h"
#include "menu.h"

int main(int argc, char** argv) {
  namespace starter = parta::starter;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const starter::CommandLine command = starter::parse_command_line(args);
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
      break;
  }

  std::unique_ptr<parta::Session> session;
  try {
    parta::Settings settings = parta::Settings::from_env();
    if (command.action == starter::Action::DataDir) {
      std::printf("%s\n", settings.data_dir.c_str());
      return 0;
    }
    if (command.action == starter::Action::ResetCatalogue) {
      if (settings.drives_given) {
        std::fprintf(stderr,
                     "parta: with PARTA_DRIVES set, drive C is not the pupil's folder; "
                     "nothing was reset\n");
        return parta::kExitNoStart;
      }
      if (const auto backup =
              starter::reset_catalogue(settings.data_dir, parta::bundled_catalogue()))
        std::printf("parta: the bundled catalogue is back; the previous one is %s\n",
                    backup->c_str());
    }
    starter::prepare_drives(settings, parta::bundled_catalogue(), starter::bundled_lesson_files());
    auto host = parta::make_host(settings);
    session = std::make_unique<parta::Session>(std::move(settings), std::move(host));
  } catch (const std::exception& e) {
    // A bad setting, a data folder that cannot be laid out, or no window
    // (no display): nothing has run, and the code is the programs' own for it.
    std::fprintf(stderr, "parta: %s\n", e.what());
    return parta::kExitNoStart;
  }
  try {
    return starter::run_suite(*session, {parta::menu::program(), starter::built_lessons()});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "parta: %s\n", e.what());
    return 1;
  }
}
