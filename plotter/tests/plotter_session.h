// Headless runs of the plotter with key scripts, and what they left on the
// screen, on the printer and in the sound log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parta/cp866.h"
#include "parta/session.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "plotter.h"

namespace parta::plotter::testing {

using parta::testing::Screen;
using parta::testing::ShowsText;

// Keys from the main screen into each work screen (the cursor starts on Cartesian).
inline const std::string kCartesian = "Enter ";
inline const std::string kPolar = "Right Enter ";
inline const std::string kParametric = "Right Right Enter ";

// `token` n times.
inline std::string Rep(const std::string& token, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += token + " ";
  return out;
}

// A formula typed into the editor and accepted.
inline std::string Typed(const std::string& formula) { return "\"" + formula + "\" Enter "; }

// Keys that start a computation which polls the keyboard between samples are
// followed by enough empty polls for it to run to its end.
inline const std::string kLetItRun = "poll:500 ";

struct Outcome {
  RunResult result;
  Screen screen;
  std::string printed;  // the bytes the printer got
  std::vector<std::string> sound_log;

  int at(int x, int y) const { return screen.at(x, y); }
  ::testing::AssertionResult Shows(int x, int y, const std::string& utf8,
                                   bool highlighted = false) const {
    return ShowsText(screen, x, y, to_cp866(utf8), highlighted ? 0 : 1, highlighted ? 1 : 0);
  }
  // How many lines of the sound log read "delay MS".
  int Delays(int ms) const {
    int n = 0;
    for (const std::string& line : sound_log) n += line == "delay " + std::to_string(ms);
    return n;
  }
};

// Runs the plotter; the printer is a file in the test's directory, or
// "offline" when asked.
inline Outcome RunPlotter(const std::string& keys, bool printer_offline = false) {
  parta::testing::TempDir dir;
  Settings settings = Settings::headless(dir.path(), keys);
  settings.sound_log = dir.path() / "sound.log";
  settings.printer = printer_offline ? std::string("offline") : (dir.path() / "lpt1.prn").string();
  Outcome run;
  {
    Session session(std::move(settings), std::make_unique<Host>());
    run.result = session.run(program());
  }
  run.screen = Screen{run.result.frame.width, run.result.frame.height, run.result.frame.pixels};
  run.printed = parta::testing::read_file(dir.path() / "lpt1.prn");
  std::ifstream log(dir.path() / "sound.log");
  for (std::string line; std::getline(log, line);) run.sound_log.push_back(line);
  return run;
}

// The pixels of colour 1 inside the graph area (40, 11)-(442, 164).
inline int LitInGraphArea(const Outcome& r) {
  int n = 0;
  for (int y = 11; y <= 164; ++y)
    for (int x = 40; x <= 442; ++x) n += r.at(x, y) == 1;
  return n;
}

// True when the analysis marker is centred at (a, b): its centre of three
// pixels in colour 0 with the arms in colour 1 at both sides.
inline bool MarkerAt(const Outcome& r, int a, int b) {
  static constexpr int arms[][2] = {{-5, -2}, {5, -2}, {-4, 2}, {4, 2}, {-2, -1}, {3, 1}};
  for (const auto& arm : arms)
    if (r.at(a + arm[0], b + arm[1]) != 1) return false;
  return r.at(a - 1, b) == 0 && r.at(a, b) == 0 && r.at(a + 1, b) == 0;
}

}  // namespace parta::plotter::testing
