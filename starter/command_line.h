// The launcher's command line: one option at most, or `class` and a teacher
// tool with its operands; without any, the suite starts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace parta::starter {

enum class Action { Run, ResetCatalogue, DataDir, Settings, Class, Help, Version, Invalid };

// The teacher tools of `parta class ...`.
enum class ClassTool { List, Collect, HandOut, Gallery, Init, Rename };

struct CommandLine {
  Action action = Action::Run;
  std::string error;  // for Invalid: what is wrong, for the user
  ClassTool tool = ClassTool::List;
  std::vector<std::string> operands;  // of the class tool
  bool kiosk = false;                 // --kiosk: kiosk on, whatever the settings say
};

CommandLine parse_command_line(std::span<const std::string_view> args);

// What --help prints.
extern const char* const kUsage;

}  // namespace parta::starter
