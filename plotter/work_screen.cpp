/*
 * Runs the key loop of one coordinate system's work screen and turns its keys into edited,
 * translated and plotted formulas. WorkScreen draws the screen, then passes Enter through
 * RunMenuItem to the item under the cursor and, on the Cartesian screen, F1 to F3 straight to
 * QuickPlot. GraphItem and QuickPlot both edit through EditRow, which leaves its outcome in
 * s.edit_accepted. The functions keep nothing of their own between calls: cursors, formulas and
 * flags live in the PlotterState they share.
 */
#include "work_screen.h"

#include <string>
#include <vector>

#include "analysis.h"
#include "bounds_panel.h"
#include "formula_editor.h"
#include "menus.h"
#include "parta/cp866.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/pointer.h"
#include "plot_drawing.h"
#include "printout.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

constexpr char kEnabledMark = static_cast<char>(254);  // ■
constexpr char kRowCursor = static_cast<char>(219);    // █
constexpr std::size_t kRowTextWidth = 34;              // "=" and the text, padded and cut

// Marker and label start at x = 8 and take three 8-pixel characters, so they end where
// DrawFormulaRows puts the "=", at x = 32. A disabled row gets a space, which wipes an earlier
// mark.
void DrawRowMarker(const PlotterState& s, int row) {
  const int slot = RowSlot(s.system, row);
  std::string head(1, s.core.Slot(slot).enabled ? kEnabledMark : ' ');
  head += SlotLabel(slot);
  DrawText(8, FormulaRowY(row), head);
}

void DrawRowCursor(int row, bool shown) {
  DrawText(0, FormulaRowY(row), std::string(1, shown ? kRowCursor : ' '));
}

// The edit of one row and, when it ended with Enter, its translation.
void EditRow(PlotterState& s, int row) {
  const int slot = RowSlot(s.system, row);
  FormulaSlot& formula = s.core.Slot(slot);
  s.edit_accepted = EditFormulaLine(row, formula.text);
  // An edit that was not accepted is never translated, and the marker stays as drawn.
  if (!s.edit_accepted) return;
  const bool ok = static_cast<bool>(s.core.Compile(slot));
  // Redrawn after Compile and before the message, so the row shows its enabled flag as translation
  // left it while the error is up.
  DrawRowMarker(s, row);
  if (!ok) FlashPlotMessage(PlotMessage::FormulaError);
}

// The row choice of the Graph item: true when Enter chose the cursor's row.
bool ChooseRow(PlotterState& s) {
  const int rows = RowCount(s.system);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    if (key.IsExtended(keys::kUp) || key.IsExtended(keys::kDown)) {
      DrawRowCursor(s.row_cursor, false);
      // Up adds rows - 1 instead of subtracting 1, so the remainder never sees a negative number:
      // with three rows, Up from row 0 gives (0 + 2) % 3 = 2.
      s.row_cursor = (s.row_cursor + (key.code == keys::kUp ? rows - 1 : 1)) % rows;
      DrawRowCursor(s.row_cursor, true);
    } else if (key.Is(keys::kEnter)) {
      return true;
    } else if (key.Is(keys::kEsc)) {
      return false;
    }
  }
}

void DrawFKeyBox() {
  ClearRect(310, 167, 444, 192);
  graph::SetColor(1);
  graph::Line(310, 167, 444, 167);
  graph::Line(444, 167, 444, 192);
  graph::Line(444, 192, 310, 192);
  graph::Line(310, 192, 310, 167);
  DrawText(315, 168, "F1 -> строить y1"_cp);
  DrawText(315, 176, "F2 -> строить y2"_cp);
  DrawText(315, 184, "F3 -> строить y3"_cp);
}

// A tap on a menu item moves the cursor there (Enter on the one it is on);
// on a line of the F-key box, that key; on the system's name heading the
// menu, Esc, back to the choice of the system.
void DeclareMenu(const PlotterState& s, bool cartesian) {
  // Each run pairs a screen rectangle with the keys a tap there stands for. The first is the
  // heading, 17 characters wide.
  std::vector<pointer::KeyRun> runs{{kPanelX, 0, kPanelX + 8 * 17 - 1, 7, {{false, keys::kEsc}}}};
  for (int item = 0; item < kMenuItemCount; ++item) {
    // Items are 9 pixels apart and each area is 9 rows high, so the areas meet without gap or
    // overlap: item 2 covers rows 28 to 36.
    const int top = 10 + 9 * item;
    runs.push_back({kPanelX, top, kPanelX + 8 * 9 - 1, top + 8,
                    item == s.menu_cursor
                        ? std::vector<PressedKey>{{false, keys::kEnter}}
                        : pointer::Moves(s.menu_cursor, item, keys::kUp, keys::kDown)});
  }
  if (cartesian)
    for (int f = 0; f < 3; ++f) {
      // These areas follow the text lines of DrawFKeyBox and must move with them: F2 covers rows
      // 176 to 183.
      const int top = 168 + 8 * f;
      runs.push_back({311, top, 443, top + 7, {{true, static_cast<std::uint8_t>(keys::kF1 + f)}}});
    }
  pointer::Runs(runs);
}

void ClearItem(PlotterState& s) {
  s.core.needs_clear = true;
  ClearGraphArea(s.core);
}

void RunMenuItem(PlotterState& s) {
  switch (s.menu_cursor) {
    case kGraphItem:
      GraphItem(s);
      break;
    case kAnalysisItem:
      AnalyseCurves(s);
      break;
    case kClearItem:
      ClearItem(s);
      break;
    case kPrintItem:
      PrintFormulasAndTable(s);
      break;
    case kBoundsItem:
      BoundsItem(s);
      break;
    default:
      break;
  }
}

}  // namespace

void DrawFormulaRows(const PlotterState& s) {
  for (int row = 0; row < RowCount(s.system); ++row) {
    DrawRowMarker(s, row);
    std::string text = "=" + s.core.Slot(RowSlot(s.system, row)).text;
    // Padding to the fixed width overwrites what a longer formula left on the row. One over 33
    // characters is cut on the screen only, since text is a copy.
    text.resize(kRowTextWidth, ' ');
    DrawText(32, FormulaRowY(row), text);
  }
}

void GraphItem(PlotterState& s) {
  PlotterCore& p = s.core;
  p.not_interrupted = true;
  ClearPlotMessage();
  s.curve_color = 2;
  // Reset here because Esc in ChooseRow skips EditRow; a true left from an earlier edit would plot
  // the curve again.
  s.edit_accepted = false;
  DrawFormulaRows(s);
  DrawRowCursor(s.row_cursor, true);
  // The parametric system takes any number of edits before Esc ends the choice.
  if (s.system == CoordinateSystem::Parametric) {
    for (;;) {
      ShowPlotMessage(PlotMessage::PressEscToPlot);
      if (!ChooseRow(s)) break;
      EditRow(s, s.row_cursor);
    }
  } else if (s.system == CoordinateSystem::Polar || ChooseRow(s)) {
    EditRow(s, s.row_cursor);
  }
  ShowPlotMessage(PlotMessage::Wait);
  const FormulaSlot& edited = p.Slot(RowSlot(s.system, s.row_cursor));
  switch (s.system) {
    case CoordinateSystem::Cartesian:
      if (edited.enabled && s.edit_accepted) PlotCartesian(s, s.row_cursor);
      break;
    case CoordinateSystem::Polar:
      if (edited.enabled && s.edit_accepted) PlotPolar(s);
      break;
    case CoordinateSystem::Parametric:
      // Depends on the two slots and not on edit_accepted, so Esc without any edit still plots X
      // and Y if both are enabled.
      if (p.Slot(kSlotX).enabled && p.Slot(kSlotY).enabled) PlotParametric(s);
      break;
  }
  // After an interruption the message line is left alone.
  if (p.not_interrupted) ClearPlotMessage();
  DrawRowCursor(s.row_cursor, false);
}

// Row is 0 to 2 for F1 to F3. No reset of edit_accepted is needed, as EditRow always runs and sets
// it.
void QuickPlot(PlotterState& s, int row) {
  PlotterCore& p = s.core;
  p.not_interrupted = true;
  ClearPlotMessage();
  DrawFormulaRows(s);
  EditRow(s, row);
  ShowPlotMessage(PlotMessage::Wait);
  if (p.Slot(RowSlot(s.system, row)).enabled && s.edit_accepted) PlotCartesian(s, row);
  if (p.not_interrupted) ClearPlotMessage();
}

void WorkScreen(PlotterState& s) {
  PlotterCore& p = s.core;
  ClearRect(482, 70, 610, 147);
  ClearRect(0, 0, 620, 7);
  ClearRect(0, 167, 450, 199);
  DrawSystemName(s.system);
  s.menu_cursor = 0;
  s.row_cursor = 0;
  DrawMenuItem(kGraphItem, true);
  DrawBoundsPanel(s);

  // Coming back to the same system skips this, so its formulas stay enabled and its curves stay on
  // the screen.
  if (s.previous != s.system) {
    p.DisableAll();
    ClearGraphArea(p);
    if (s.system == CoordinateSystem::Polar) {
      ShowPlotMessage(PlotMessage::Wait);
      DrawPolarGrid(p);
      ClearPlotMessage();
    }
    s.previous = s.system;
  }
  const bool cartesian = s.system == CoordinateSystem::Cartesian;
  // Must follow the clearing of rows 167 to 199 above, which would wipe the box.
  if (cartesian) DrawFKeyBox();

  for (;;) {
    if (cartesian)
      key_bar::Show({{"F1", "Y1"},
                     {"F2", "Y2"},
                     {"F3", "Y3"},
                     {"Enter", "Enter"},
                     {"Esc", "Esc"},
                     key_bar::kUp,
                     key_bar::kDown});
    else
      key_bar::Show({{"Enter", "Enter"}, {"Esc", "Esc"}, key_bar::kUp, key_bar::kDown});
    // Declared anew on every pass: the areas were cleared after the last key, and the moves they
    // stand for count from the present menu cursor.
    DeclareMenu(s, cartesian);
    const PressedKey key = ReadWholeKey();
    pointer::Clear();  // the editors and the analysis declare their own
    if (key.extended && cartesian && key.code >= keys::kF1 && key.code <= keys::kF1 + 2) {
      QuickPlot(s, key.code - keys::kF1);
    } else if (key.IsExtended(keys::kUp) || key.IsExtended(keys::kDown)) {
      DrawMenuItem(s.menu_cursor, false);
      const int step = key.code == keys::kUp ? kMenuItemCount - 1 : 1;
      s.menu_cursor = (s.menu_cursor + step) % kMenuItemCount;
      DrawMenuItem(s.menu_cursor, true);
    } else if (key.Is(keys::kEnter)) {
      RunMenuItem(s);
    } else if (key.Is(keys::kEsc)) {
      break;
    }
  }
  DrawMainTopLine(s);
  if (cartesian) ClearRect(310, 167, 450, 199);
}

}  // namespace parta::plotter
