#include "run.h"

#include <algorithm>
#include <limits>
#include <string>

#include "drawing_window.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/geometry/interpreter.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "platform_random.h"
#include "text_screen.h"

namespace parta::geometry {
namespace {

constexpr int kPromptRow = 22;
constexpr int kLastLineIndex = std::numeric_limits<int>::max() - 1;

// The step prompt; false when Esc ended it (nothing is to run).
bool AskStepMode(bool& step) {
  SetColours(kGreen, kBlack);
  ClearRow(kPromptRow);
  WriteAt(9, kPromptRow, "ИСПОЛНЯТЬ ПОШАГОВО ?"_cp);
  key_bar::Show({{"Enter", "Enter"}, {"Space", "ДА/НЕТ"}, {"Esc", "Esc"}});
  for (;;) {
    SetColours(kBlue, kBlack);
    WriteAt(31, kPromptRow, step ? " ДА  "_cp : " НЕТ "_cp);
    const PressedKey key = ReadWholeKey();
    if (key.Is(keys::kEnter)) return true;
    if (key.Is(keys::kEsc)) return false;
    step = !step;
  }
}

}  // namespace

void RunConstruction(Workbench& bench) {
  bench.error_code = ErrorCode::None;
  bool step = true;
  bool stop = !AskStepMode(step);

  graph::InitGraph(graph::CGA, graph::CGAHi);
  DrawingWindow window;
  Interpreter interpreter(window, PlatformRandom());
  interpreter.StartRun();
  key_bar::Show({{"Enter", "Enter"}, {"Esc", "Esc"}});

  const int program_lines = static_cast<int>(bench.lines.size());
  // A continuous run past the end polls for hours if no key comes: the line
  // number stops short of overflowing (only step mode shows it there).
  for (int current = 0; bench.error_code == ErrorCode::None && !stop;
       current = std::min(current + 1, kLastLineIndex)) {
    // Past the program's end the run goes on over empty lines.
    const bool program_line = current < program_lines;
    const Cp866Text text =
        program_line ? Cp866Text::FromBytes(bench.lines[static_cast<std::size_t>(current)])
                     : Cp866Text();
    if (step) window.ShowStepLine(current, program_line ? text + " " : Cp866Text());
    const StatementResult result = interpreter.Execute(text);
    if (result.stop) stop = true;
    if (result.error != ErrorCode::None) {
      bench.error_code = result.error;
      window.ShowError(current, result.error);
      if (program_line) bench.error_line = current;
    }
    if (step) {
      if (!stop && ReadWholeKey().Is(keys::kEsc)) stop = true;
    } else if (!stop && crt::KeyPressed()) {
      if (ReadWholeKey().Is(keys::kEsc)) stop = true;
    }
  }

  ReadWholeKey();
  crt::TextMode(crt::C40);
  SetColours(kGreen, kBlack);
  if (bench.error_code != ErrorCode::None) bench.selection = kEditItem;
}

}  // namespace parta::geometry
