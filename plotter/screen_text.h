// Texts of the plotter's screens: every text stands over a bar of its own
// background, one pixel wider and the font's height, so a shorter text
// written later leaves nothing of a longer one behind.
#pragma once

#include <string>
#include <string_view>

#include "parta/cp866.h"

namespace parta::plotter {

// Normal: colour 1 on 0. Highlighted: colour 0 on 1.
// The plotter keeps its texts as CP866 bytes (formulas are edited byte by byte).
void DrawText(int x, int y, std::string_view cp866, bool highlighted = false);
inline void DrawText(int x, int y, const Cp866Text& text, bool highlighted = false) {
  DrawText(x, y, std::string_view(text.bytes()), highlighted);
}

// A filled rectangle in colour 0.
void ClearRect(int x1, int y1, int x2, int y2);

// The message line of the work screen, (0, 0)-(465, 7).
enum class PlotMessage {
  PressEscToPlot = 1,
  Wait = 2,
  FormulaError = 3,
  ParameterError = 4,
  CursorKeys = 6,
  Print = 7,
  PrinterNotReady = 8,
  InputCancelled = 9,
  PlotInterrupted = 10,
};

void ShowPlotMessage(PlotMessage k);
void ClearPlotMessage();
// Shows the message for its time (3000 ms, the printer's 500 ms), then clears it.
void FlashPlotMessage(PlotMessage k);

}  // namespace parta::plotter
