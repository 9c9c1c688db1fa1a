#include "printout.h"

#include <array>
#include <string>

#include "menus.h"
#include "parta/cp866.h"
#include "parta/keys.h"
#include "parta/plotter/value_text.h"
#include "parta/printer.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

// Where a printed column takes its values and which slot says they are defined.
struct PrintColumn {
  int row;   // of the sample table; -1: a column that stays blank
  int slot;  // -1: always defined
};

struct PrintLayout {
  const char* header;
  std::array<PrintColumn, 5> columns;
  int first_choice;  // two choices from here
};

// Indexed by the integer value of the coordinate system, so the order must follow that
// enumeration. In the polar layout R, X and Y share kSlotR, because a point without R has no
// coordinates either.
constexpr PrintLayout kLayouts[] = {
    {"    |     X    |    Y1    |    Y2    |    Y3    |    ",
     {{{3, -1}, {0, kSlotY1}, {1, kSlotY2}, {2, kSlotY3}, {-1, -1}}},
     0},
    {"    |     a    |     t    |     R    |     X    |     Y    |    ",
     {{{0, -1}, {1, -1}, {2, kSlotR}, {3, kSlotR}, {4, kSlotR}}},
     2},
    {"    |     t    |    t1    |    t2    |     X    |     Y    |    ",
     {{{4, -1}, {0, kSlotT1}, {1, kSlotT2}, {2, kSlotX}, {3, kSlotY}}},
     0},
};

struct LineChoice {
  const char* text;
  int lines;
  int step;  // samples between two printed lines
};

// The last index must stay inside the samples: 24 * 8 = 192 and 49 * 4 = 196 for the first pair,
// 29 * 6 = 174 and 59 * 3 = 177 for the polar pair, whose curve has 180 samples.
constexpr LineChoice kChoices[] = {{"25", 25, 8}, {"50", 50, 4}, {"30", 30, 6}, {"60", 60, 3}};

constexpr int kChoiceTextX = 538, kChoiceY = 180;

// Writes stop at the first failure; the failure is reported once afterwards.
class Printer {
 public:
  void Line(const std::string& cp866) {
    if (!failed_) failed_ = lpt::WriteLn(Cp866View::FromBytes(cp866)) != 0;
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

std::string TableLine(const PlotterCore& p, const PrintLayout& layout, int k) {
  std::string line = "    | ";
  for (const PrintColumn& c : layout.columns) {
    const bool defined =
        c.row >= 0 && (c.slot < 0 || p.Valid(c.slot).test(static_cast<std::size_t>(k)));
    // With value texts eight characters wide, both branches add eleven characters, which keeps the
    // bars in line.
    if (defined)
      line += ValueText(p.samples[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(k)]) +
              " | ";
    else
      line += "         | ";
  }
  return line;
}

// Left or Right switches between the two line counts; Enter takes the shown one.
bool ChooseLines(int first_choice, int& choice) {
  choice = first_choice;
  DrawText(kChoiceTextX, kChoiceY, kChoices[choice].text);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.IsExtended(keys::kLeft) || key.IsExtended(keys::kRight)) {
      // With two choices both arrows do the same: from first_choice 2 the index alternates between
      // 2 and 3.
      choice = choice == first_choice ? first_choice + 1 : first_choice;
      DrawText(kChoiceTextX, kChoiceY, kChoices[choice].text);
    } else if (key.Is(keys::kEnter)) {
      return true;
    } else if (key.Is(keys::kEsc)) {
      return false;
    }
  }
}

}  // namespace

void PrintFormulasAndTable(PlotterState& s) {
  const PlotterCore& p = s.core;
  const PrintLayout& layout = kLayouts[static_cast<int>(s.system)];
  Printer printer;
  for (int row = 0; row < RowCount(s.system); ++row) {
    const int slot = RowSlot(s.system, row);
    printer.Line(std::string(SlotLabel(slot)) + " = " + p.Slot(slot).text);
    if (printer.Failed()) {
      lpt::EndJob();
      FlashPlotMessage(PlotMessage::PrinterNotReady);
      return;
    }
  }
  ShowPlotMessage(PlotMessage::Print);
  DrawText(kPanelX, 169, " Печать  таблицы"_cp);
  DrawText(kPanelX, kChoiceY, " Строк "_cp);
  int choice = 0;
  if (ChooseLines(layout.first_choice, choice)) {
    printer.Line(layout.header);
    const LineChoice& lines = kChoices[choice];
    for (int i = 0; i < lines.lines; ++i) printer.Line(TableLine(p, layout, lines.step * i));
  }
  lpt::EndJob();  // the formulas, and the table if one was asked for
  if (printer.Failed()) FlashPlotMessage(PlotMessage::PrinterNotReady);
  ClearPlotMessage();
  ClearRect(472, 168, 610, 192);
}

}  // namespace parta::plotter
