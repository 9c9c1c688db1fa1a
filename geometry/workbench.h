// What the menu, the editor, the files and the runs share for one start of
// the workbench.
#pragma once

#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/geometry/errors.h"
#include "parta/geometry/program_limits.h"

namespace parta::geometry {

// Items of the main menu, numbered as they stand on the screen.
constexpr int kEditItem = 1;
constexpr int kLoadItem = 2;
constexpr int kSaveItem = 3;
constexpr int kPrintItem = 4;
constexpr int kRunItem = 5;
constexpr int kClearItem = 6;
constexpr int kExitItem = 7;

struct Workbench {
  std::vector<std::string> lines;  // CP866, at most kMaxLines of at most kMaxLineLength
  // The program as it stands in a file: after the last save, or after a load
  // of a program that had nothing unsaved.
  std::vector<std::string> saved_lines;
  Cp866Text name{" "};                     // the last file name given, with its extension
  int selection = kEditItem;               // the highlighted menu item
  bool insert = true;                      // the editor's typing mode
  ErrorCode error_code = ErrorCode::None;  // of the last run
  int error_line = 0;                      // the line the editor shows first after an error
  bool running = true;
};

// Text typed since the last save or load that closing the window would lose.
// Empty lines are nothing to lose, so a cleared program has none.
inline bool HasUnsavedWork(const Workbench& bench) {
  if (bench.lines == bench.saved_lines) return false;
  for (const std::string& line : bench.lines)
    if (!line.empty()) return true;
  return false;
}

}  // namespace parta::geometry
