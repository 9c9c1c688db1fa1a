// The launcher's command line: one option at most; without one, the suite
// starts.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace parta::starter {

enum class Action { Run, ResetCatalogue, DataDir, Help, Version, Invalid };

struct CommandLine {
  Action action = Action::Run;
  std::string error;  // for Invalid: what is wrong, for the user
};

CommandLine parse_command_line(std::span<const std::string_view> args);

// What --help prints.
extern const char* const kUsage;

}  // namespace parta::starter
