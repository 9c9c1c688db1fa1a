// The workbench: start-up and the main menu loop.
#include "editor.h"
#include "file_commands.h"
#include "geometry.h"
#include "main_menu.h"
#include "parta/close_request.h"
#include "parta/crt.h"
#include "parta/geometry/program_file.h"
#include "parta/printer.h"
#include "parta/unsaved_work.h"
#include "run.h"
#include "text_screen.h"
#include "workbench.h"

namespace parta::geometry {
namespace {

void Run() {
  lpt::Open();  // a printer that cannot be opened shows itself when printing
  crt::TextMode(crt::C40);
  SetColours(kGreen, kBlack);
  Workbench bench;
  // Closing the window asks first while typed text is in no file.
  SetCloseHandler(
      [&bench] { return HasUnsavedWork(bench) ? CloseAction::AskFirst : CloseAction::End; });
  // A host that must stop the run at once keeps the same text in a file.
  SetUnsavedWork([&bench]() -> std::optional<UnsavedWork> {
    if (!HasUnsavedWork(bench)) return std::nullopt;
    return UnsavedWork{"PSN", [&bench] { return FormatProgramFile(bench.lines); }};
  });

  while (bench.running) {
    bench.selection = ChooseMenuItem(bench.selection);
    switch (bench.selection) {
      case kEditItem:
        EditProgram(bench);
        break;
      case kLoadItem:
        LoadProgram(bench);
        bench.selection = kEditItem;
        break;
      case kSaveItem:
        SaveProgram(bench);
        break;
      case kPrintItem:
        PrintProgram(bench);
        break;
      case kRunItem:
        RunConstruction(bench);
        break;
      case kClearItem:
        ClearProgram(bench);
        bench.selection = kEditItem;
        break;
      case kExitItem:
        bench.running = false;
        break;
      default:
        break;
    }
  }
  lpt::Close();
  crt::SetCursorShape(6, 7);
  crt::TextMode(crt::C80);
}

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"geometry", "Построения", Run};
  return info;
}

}  // namespace parta::geometry
