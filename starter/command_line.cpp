/*
 * Turns the launcher's arguments into one CommandLine value and runs nothing itself. Arguments
 * that begin with "class" go to a table of teacher tools that fixes how many operands each takes;
 * anything else must be a single known option. Wrong input is not thrown but comes back as
 * Action::Invalid with a text for the user.
 */
#include "command_line.h"

namespace parta::starter {

// A const pointer at namespace scope would be private to this file; the extern declaration in the
// header is what lets other files link to it.
const char* const kUsage =
    "Usage: parta [OPTION]\n"
    "       parta class TOOL [ARGUMENT...]\n"
    "Starts the Parta lessons: the lesson menu and each lesson chosen from it,\n"
    "in one window. Esc in the menu ends it. With a class list, each pupil\n"
    "first picks their name and gets a drive C of their own.\n"
    "\n"
    "  --data-dir          print the folder with the pupil's files (drive C,\n"
    "                      printer jobs, screenshots) and exit\n"
    "  --reset-catalogue   start with the bundled lesson catalogue again; the\n"
    "                      current one is kept as C/INDEX.BAK in that folder, and\n"
    "                      the pupil's files stay as they are\n"
    "  --kiosk             start as a classroom kiosk (the kiosk setting on): full\n"
    "                      screen, and no way out but closing the window\n"
    "  --settings          print the settings in force and where each came from,\n"
    "                      check the class list and the pupils' folders, and exit\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Teacher tools (with a class list; they work while pupils use the suite):\n"
    "  class list                every pupil, their last start and their files\n"
    "  class collect DEST        copy every pupil's own files into DEST/PUPIL/LESSON/\n"
    "  class hand-out FILE LESSON  copy FILE into every pupil's LESSON folder\n"
    "                            (geometry or GEOMETRY), never over a pupil's file\n"
    "  class gallery DEST        a web page (DEST/index.html) of every pupil's work\n"
    "  class init DATA [--group GROUP]  make DATA a class share the pupils' group\n"
    "                            (GROUP) and the teacher can all write\n"
    "  class rename OLD NEW      move the folder of pupil OLD to the name NEW\n"
    "\n"
    "Settings: /etc/parta/parta.conf, then ~/.config/parta/parta.conf (or\n"
    "PARTA_CONFIG), then the environment. Parta needs a desktop session for its\n"
    "window; without a display it ends with exit code 2. PARTA_BACKEND=headless\n"
    "runs a key script (PARTA_KEYS) without a window. Exit code 3: the data folder\n"
    "is in use by another Parta. The settings, keys and files are described in\n"
    "parta(6).\n";

namespace {

// The other fields keep their defaults, so tool and operands mean something only when the action
// is Class.
CommandLine act(Action a) {
  CommandLine c;
  c.action = a;
  return c;
}

CommandLine invalid(std::string why) {
  CommandLine c = act(Action::Invalid);
  c.error = std::move(why);
  return c;
}

// Here args starts after the word "class", so args[0] is the tool's name. The first table row with
// that name decides the outcome, and the operand count must match it exactly.
CommandLine class_command(std::span<const std::string_view> args) {
  struct Tool {
    std::string_view name;
    ClassTool tool;
    // The count without the optional --group pair, which is handled apart from the table.
    std::size_t operands;
    const char* usage;
  };
  constexpr Tool kTools[] = {
      {"list", ClassTool::List, 0, "parta class list"},
      {"collect", ClassTool::Collect, 1, "parta class collect DEST"},
      {"hand-out", ClassTool::HandOut, 2, "parta class hand-out FILE LESSON"},
      {"gallery", ClassTool::Gallery, 1, "parta class gallery DEST"},
      {"init", ClassTool::Init, 1, "parta class init DATA [--group GROUP]"},
      {"rename", ClassTool::Rename, 2, "parta class rename OLD NEW"},
  };
  if (args.empty())
    return invalid("class: name a tool: list, collect, hand-out, gallery, init, rename");
  for (const Tool& t : kTools) {
    if (args[0] != t.name) continue;
    // The one optional form: init DATA --group GROUP is four words with the flag third. The flag
    // cannot stand before DATA.
    const bool group = t.tool == ClassTool::Init && args.size() == 4 && args[2] == "--group";
    // The subtraction cannot wrap, since empty args returned above. For example, "collect" alone
    // gives 0 operands against 1 and gets its usage line, while "init DATA" gives 1 against 1 and
    // passes.
    if (args.size() - 1 != t.operands && !group) return invalid(std::string("usage: ") + t.usage);
    CommandLine c = act(Action::Class);
    c.tool = t.tool;
    // Copies the words into strings, so the result does not depend on the caller's argument
    // storage. With the group form all three words go in, "--group" included: DATA is operand 0
    // and GROUP operand 2.
    for (std::string_view a : args.subspan(1)) c.operands.emplace_back(a);
    return c;
  }
  return invalid("class: unknown tool " + std::string(args[0]) +
                 "; the tools are list, collect, hand-out, gallery, init, rename");
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
  if (args.empty()) return act(Action::Run);
  // Must come before the size test below, because a tool and its operands are more than one
  // argument.
  if (args[0] == "class") return class_command(args.subspan(1));
  // Options are not combined: "--kiosk --settings" is refused even though each is valid alone.
  if (args.size() > 1) return invalid("one option at a time");
  const std::string_view arg = args[0];
  if (arg == "--help" || arg == "-h") return act(Action::Help);
  if (arg == "--version") return act(Action::Version);
  if (arg == "--data-dir") return act(Action::DataDir);
  if (arg == "--settings") return act(Action::Settings);
  if (arg == "--reset-catalogue") return act(Action::ResetCatalogue);
  // Not an action of its own: the suite runs as usual with the kiosk flag set.
  if (arg == "--kiosk") {
    CommandLine c = act(Action::Run);
    c.kiosk = true;
    return c;
  }
  // Reached only after the known options have been tried, so a leading dash here means a mistyped
  // or unsupported one; other words get the message below.
  if (arg.starts_with("-")) return invalid("unknown option " + std::string(arg));
  return invalid("no arguments are taken: " + std::string(arg));
}

}  // namespace parta::starter
