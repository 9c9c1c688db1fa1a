// Runs a shell command line in a test and keeps what it printed (standard
// output and error together) and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace parta::testing {

struct CommandRun {
  int exit_code = -1;  // -1: it did not end by itself
  std::string out;
};

inline CommandRun RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  CommandRun run;
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A path as one shell word.
inline std::string ShellQuote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace parta::testing
