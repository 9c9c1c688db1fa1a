/*
 * Draws and edits the scaling mode and the bounds of the current coordinate system. Panel rows are
 * mapped to entries of PlotBounds through kSystemBounds, where row 1 is the system's first bound.
 * BoundsItem runs the key loop and changes the shared PlotterState in place, so there is no
 * cancel: Esc leaves once the bounds are valid, and after an edit the formula slots are disabled.
 */
#include "bounds_panel.h"

#include <cstdio>
#include <string>

#include "menus.h"
#include "parta/cp866.h"
#include "parta/keys.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

struct SystemBounds {
  int first;   // index of the first bound in PlotBounds
  int labels;  // bounds shown on the panel
  int variable_editable;
  int low, high;  // range of every bound of the system
};

// Indexed by the CoordinateSystem value, so the order must follow the enum. With variable scaling
// just the first two bounds stay editable, because the remaining ranges are computed from the
// curves.
constexpr SystemBounds kSystemBounds[] = {
    {kXmin, 4, 2, -50, 50},
    {kRmax, 1, 1, 1, 99},
    {kTmin, 6, 2, -50, 50},
};

const SystemBounds& Of(CoordinateSystem system) { return kSystemBounds[static_cast<int>(system)]; }

bool IsVariable(const PlotterState& s) {
  return s.system != CoordinateSystem::Polar && s.core.Mode(s.system) == ScaleMode::Variable;
}

std::string ModeText(const PlotterState& s) {
  // Both texts have the same length, so drawing one covers the other.
  return (IsVariable(s) ? " переменные "_cp : " постоянные "_cp).bytes();
}

std::string_view RowLabel(const PlotterState& s, int row) {
  return BoundLabel(Of(s.system).first + row - 1);
}

void DrawRow(const PlotterState& s, int row, bool highlighted) {
  if (row == 0)
    DrawText(kPanelX, BoundsRowY(0), ModeText(s), highlighted);
  else
    DrawText(kPanelX, BoundsRowY(row), RowLabel(s, row), highlighted);
}

void DrawValue(const PlotterState& s, int row) {
  char text[8];
  // Padding to three characters lets a short value cover a longer one: 9 after 10, or -9 after
  // -10.
  std::snprintf(text, sizeof text, "%3d", s.core.bounds[Of(s.system).first + row - 1]);
  DrawText(kBoundsValueX, BoundsRowY(row), text);
}

// Steps a bound by one; past either end of the range it continues at the other.
void StepBound(PlotterState& s, int row, int step) {
  const SystemBounds& b = Of(s.system);
  std::int16_t& v = s.core.bounds[b.first + row - 1];
  // With the range -50 to 50, a step up from 50 gives 51 and so -50; a step down from -50 gives
  // 50.
  int next = v + step;
  if (next > b.high) next = b.low;
  if (next < b.low) next = b.high;
  v = static_cast<std::int16_t>(next);
}

// Equal ends are refused as well, since a range must not be empty. Ranges that variable scaling
// computes are not checked until the mode is fixed again.
bool BoundsValid(const PlotterState& s) {
  const PlotBounds& b = s.core.bounds;
  switch (s.system) {
    case CoordinateSystem::Cartesian:
      return b[kXmin] < b[kXmax] && (IsVariable(s) || b[kYmin] < b[kYmax]);
    case CoordinateSystem::Polar:
      return true;
    case CoordinateSystem::Parametric:
      return b[kTmin] < b[kTmax] &&
             (IsVariable(s) || (b[kParXmin] < b[kParXmax] && b[kParYmin] < b[kParYmax]));
  }
  return true;
}

}  // namespace

int EditableBounds(const PlotterState& s) {
  const SystemBounds& b = Of(s.system);
  return IsVariable(s) ? b.variable_editable : b.labels;
}

void DrawBoundsPanel(const PlotterState& s, bool row0_highlighted) {
  const SystemBounds& b = Of(s.system);
  for (int i = 0; i < b.labels; ++i) DrawText(kPanelX, BoundsRowY(i + 1), BoundLabel(b.first + i));
  // Clears the value area for all labelled rows, so values that are no longer editable vanish
  // after a switch to variable scaling.
  ClearRect(kBoundsValueX, BoundsRowY(1), 610, BoundsRowY(1) + 9 * b.labels);
  DrawRow(s, 0, row0_highlighted);
  for (int row = 1; row <= EditableBounds(s); ++row) DrawValue(s, row);
}

void BoundsItem(PlotterState& s) {
  bool changed = false;
  int row = 0;
  DrawRow(s, row, true);
  for (;;) {
    const PressedKey key = ReadWholeKey();
    // Read again for each key because the mode switch changes it. The switch happens on row 0
    // only, so row cannot end up beyond the new count.
    const int n = EditableBounds(s);
    if (key.IsExtended(keys::kUp) || key.IsExtended(keys::kDown)) {
      DrawRow(s, row, false);
      // Adding n modulo n + 1 is one step back: with n = 4, Up from row 0 gives row 4, and from
      // row 3 gives 7 % 5 = 2.
      row = (row + (key.code == keys::kUp ? n : 1)) % (n + 1);
      DrawRow(s, row, true);
    } else if (key.IsExtended(keys::kLeft) || key.IsExtended(keys::kRight)) {
      changed = true;
      const int step = key.code == keys::kLeft ? -1 : 1;
      if (row > 0) {
        StepBound(s, row, step);
        DrawValue(s, row);
      } else if (s.system != CoordinateSystem::Polar) {
        auto& mode = s.core.scale_modes[static_cast<std::size_t>(s.system)];
        mode = mode == ScaleMode::Fixed ? ScaleMode::Variable : ScaleMode::Fixed;
        DrawBoundsPanel(s, true);
      }
    } else if (key.Is(keys::kEsc)) {
      if (BoundsValid(s)) break;
      FlashPlotMessage(PlotMessage::ParameterError);
    }
  }
  DrawRow(s, row, false);
  // Curves computed with the old bounds no longer apply. The formula texts stay, but each slot
  // must be compiled again before it is enabled.
  if (changed) s.core.DisableAll();
}

}  // namespace parta::plotter
