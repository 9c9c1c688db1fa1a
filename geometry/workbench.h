// What the menu, the editor, the files and the runs share for one start of
// the workbench.
#pragma once

#include <string>
#include <vector>

namespace parta::geometry {

constexpr int kMaxLines = 255;
constexpr int kMaxLineLength = 60;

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
  std::string name = " ";          // the last file name given, with its extension
  int selection = kEditItem;       // the highlighted menu item
  bool insert = true;              // the editor's typing mode
  int error_code = 0;              // of the last run; 0 when it ended without one
  int error_line = 0;              // the line the editor shows first after an error
  bool running = true;
};

}  // namespace parta::geometry
