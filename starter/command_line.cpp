#include "command_line.h"

namespace parta::starter {

const char* const kUsage =
    "Usage: parta [OPTION]\n"
    "Starts the Parta lessons: the lesson menu and each lesson chosen from it,\n"
    "in one window. Esc in the menu ends it.\n"
    "\n"
    "  --data-dir          print the folder with the pupil's files (drive C,\n"
    "                      printer jobs, screenshots) and exit\n"
    "  --reset-catalogue   start with the bundled lesson catalogue again; the\n"
    "                      current one is kept as C/INDEX.BAK in that folder, and\n"
    "                      the pupil's files stay as they are\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Parta needs a desktop session for its window; without a display it ends with\n"
    "exit code 2. PARTA_BACKEND=headless runs a key script (PARTA_KEYS) without a\n"
    "window. The settings, keys and files are described in parta(6).\n";

CommandLine parse_command_line(std::span<const std::string_view> args) {
  if (args.empty()) return {};
  if (args.size() > 1) return {Action::Invalid, "one option at a time"};
  const std::string_view arg = args[0];
  if (arg == "--help" || arg == "-h") return {Action::Help, {}};
  if (arg == "--version") return {Action::Version, {}};
  if (arg == "--data-dir") return {Action::DataDir, {}};
  if (arg == "--reset-catalogue") return {Action::ResetCatalogue, {}};
  if (arg.starts_with("-")) return {Action::Invalid, "unknown option " + std::string(arg)};
  return {Action::Invalid, "no arguments are taken: " + std::string(arg)};
}

}  // namespace parta::starter
