// Building key scripts and running them.
#pragma once

#include <filesystem>
#include <string>

#include "parta/session.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/temp_dir.h"

namespace parta::testing {

// `key` n times, separated by blanks.
inline std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key + " ";
  return s;
}

// One headless run of a program in a directory of its own, with its
// snapshots at hand.
struct ScriptedRun {
  TempDir dir;
  RunResult result;
  ScriptedRun(const ProgramInfo& program, const std::string& keys)
      : result(RunProgram(program, dir.path(), keys)) {}
  Screen snap(const std::string& name) const { return ReadSnapshot(dir.path() / (name + ".pgm")); }
};

}  // namespace parta::testing
