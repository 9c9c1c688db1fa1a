/*
 * Draws a value box, redraws the curves of the current coordinate system and lets the keys move a
 * set of markers along the sample index k. One loop, Walk, serves all three systems; a Cursor
 * subclass tells it where the markers stand, what the box shows and where a step leads. The
 * cursors compute no formulas: they read the sample, validity and screen tables in PlotterCore, so
 * the redraw has to come before the walk. Esc ends the walk, after which the markers, the box and
 * the message are removed.
 */
#include "analysis.h"

#include <array>
#include <string>
#include <vector>

#include "marker.h"
#include "parta/cp866.h"
#include "parta/graph.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/plotter/cartesian.h"
#include "parta/plotter/value_text.h"
#include "parta/pointer.h"
#include "plot_drawing.h"
#include "screen_text.h"

namespace parta::plotter {
namespace {

constexpr int kBoxLeft = 474, kBoxTop = 126, kBoxRight = 580, kBoxBottom = 193;
constexpr int kLabelX = 478, kValueX = 506;

// Baselines for j = 0 to 4 are 134, 145, 156, 167 and 178, all inside the box, whose bottom is
// 193.
int BoxLineY(int j) { return 134 + 11 * j; }

// The outer index is the numeric value of CoordinateSystem, the inner one the box line. The order
// of the labels must match the line numbers that each ShowValues passes to ShowValue.
constexpr std::array<std::array<const char*, 5>, 3> kLabels = {{
    {" X=", "Y1=", "Y2=", "Y3=", " "},
    {" a=", " t=", " R=", " X=", " Y="},
    {" t=", "t1=", "t2=", " X=", " Y="},
}};

void DrawBox(CoordinateSystem system) {
  graph::SetColor(1);
  graph::Line(kBoxLeft, kBoxTop, kBoxRight, kBoxTop);
  graph::Line(kBoxRight, kBoxTop, kBoxRight, kBoxBottom);
  graph::Line(kBoxRight, kBoxBottom, kBoxLeft, kBoxBottom);
  graph::Line(kBoxLeft, kBoxBottom, kBoxLeft, kBoxTop);
  for (int j = 0; j < 5; ++j)
    DrawText(kLabelX, BoxLineY(j),
             kLabels[static_cast<std::size_t>(system)][static_cast<std::size_t>(j)]);
}

void ShowValue(int j, double value, bool defined) {
  DrawText(kValueX, BoxLineY(j), defined ? ValueText(value) : std::string(kUndefinedText));
}

double Sample(const PlotterCore& p, int row, int k) {
  return p.samples[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
}

// Takes a slot, while Sample takes a table row. The two numbers agree only for the Cartesian
// functions; the other cursors map one to the other themselves.
bool Defined(const PlotterCore& p, int slot, int k) {
  return p.Valid(slot).test(static_cast<std::size_t>(k));
}

// The place of one marker at sample k, in pixels.
struct Spot {
  // a is the pixel column and b the pixel row; half-columns from the tables are doubled before
  // they are stored here.
  int a, b;
};

// What differs between the three cursors: where the markers stand at k, what
// the box shows at k, and how a step moves k.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual int Start() const = 0;
  virtual std::vector<Spot> Markers(int k) const = 0;
  virtual void ShowValues(int k) const = 0;
  // The index after the step, or -1 when the step is not allowed.
  virtual int Moved(int k, int step) const = 0;
  // The places k takes, 0 ... Count() - 1, and whether the steps go round.
  virtual int Count() const = 0;
  virtual bool Cyclic() const = 0;
};

class CartesianCursor final : public Cursor {
 public:
  explicit CartesianCursor(const PlotterCore& p) : p_(p) {}
  // Inverts CartesianColumn, so the walk begins at the vertical axis: column 241 gives 120 - 20 =
  // 100, and sample 100 lies at 41 + 200 = 241.
  int Start() const override { return p_.scale.axis_column / 2 - 20; }
  std::vector<Spot> Markers(int k) const override {
    const int a = CartesianColumn(k);
    // The first marker runs along the horizontal axis; each enabled function adds one, which makes
    // four at most.
    std::vector<Spot> spots{{a, p_.scale.axis_row}};
    for (int f = 0; f < 3; ++f)
      if (p_.Slot(f).enabled)
        spots.push_back(
            {a, p_.screen.rows[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)]});
    return spots;
  }
  void ShowValues(int k) const override {
    // Row 3 of the Cartesian table holds x, which is defined at every sample.
    ShowValue(0, Sample(p_, 3, k), true);
    for (int f = 0; f < 3; ++f)
      if (p_.Slot(f).enabled) ShowValue(1 + f, Sample(p_, f, k), Defined(p_, f, k));
  }
  int Moved(int k, int step) const override {
    // A step that would leave 0 to 200 is refused, not shortened: from 190 a step of 10 reaches
    // 200, from 191 it does nothing.
    const bool allowed = (step == 1 && k < 200) || (step == -1 && k > 0) ||
                         (step == 10 && k <= 190) || (step == -10 && k > 9);
    return allowed ? k + step : -1;
  }
  int Count() const override { return 201; }
  bool Cyclic() const override { return false; }

 private:
  const PlotterCore& p_;
};

class PolarCursor final : public Cursor {
 public:
  explicit PolarCursor(const PlotterCore& p) : p_(p) {}
  int Start() const override { return 0; }
  std::vector<Spot> Markers(int k) const override {
    const ScreenPoint& curve = p_.screen.curve[static_cast<std::size_t>(k)];
    const ScreenPoint& grid = p_.screen.grid[static_cast<std::size_t>(k)];
    return {{2 * curve.half_column, curve.row}, {2 * grid.half_column, grid.row}};
  }
  void ShowValues(int k) const override {
    ShowValue(0, Sample(p_, 0, k), true);
    ShowValue(1, Sample(p_, 1, k), true);
    // R, X and Y share the validity bit of slot R, because the point exists only where R is
    // defined.
    for (int row = 2; row <= 4; ++row) ShowValue(row, Sample(p_, row, k), Defined(p_, kSlotR, k));
  }
  int Moved(int k, int step) const override {
    // Adding the count first keeps the remainder from going negative: from 0 a step of -10 gives
    // 170 % 180 = 170.
    return (k + step + kPolarSampleCount) % kPolarSampleCount;
  }
  int Count() const override { return kPolarSampleCount; }
  bool Cyclic() const override { return true; }

 private:
  const PlotterCore& p_;
};

class ParametricCursor final : public Cursor {
 public:
  explicit ParametricCursor(const PlotterCore& p) : p_(p) {}
  int Start() const override { return 0; }
  std::vector<Spot> Markers(int k) const override {
    const ScreenPoint& point = p_.screen.curve[static_cast<std::size_t>(k)];
    return {{2 * point.half_column, point.row}};
  }
  void ShowValues(int k) const override {
    ShowValue(0, Sample(p_, 4, k), true);
    for (int j = 1; j <= 4; ++j)
      ShowValue(j, Sample(p_, j - 1, k), Defined(p_, kSlotT1 + j - 1, k));
  }
  // Cyclic over 200 places: sample 200 is never shown.
  int Moved(int k, int step) const override { return (k + step + 200) % 200; }
  int Count() const override { return 200; }
  bool Cyclic() const override { return true; }

 private:
  const PlotterCore& p_;
};

// A tap moves the marker to the step of a curve shown nearest to it.
void DeclareSteps(const Cursor& cursor, int k) {
  // One step can own several places, one for each marker, so a tap near any of the curves finds
  // its index.
  std::vector<pointer::Place> places;
  for (int step = 0; step < cursor.Count(); ++step)
    for (const Spot& spot : cursor.Markers(step)) places.push_back({step, spot.a, spot.b});
  pointer::Steps(cursor.Count(), k, cursor.Cyclic(), 10, places);
}

void Walk(const Cursor& cursor) {
  ShowPlotMessage(PlotMessage::CursorKeys);
  // Four is the largest number of spots a cursor returns, reached with three Cartesian functions
  // enabled; a cursor with more needs a larger array.
  std::array<MarkerBackup, 4> backups;
  std::size_t placed = 0;
  const auto place = [&](int k) {
    const std::vector<Spot> spots = cursor.Markers(k);
    placed = spots.size();
    // All backgrounds are saved before the first marker is drawn. With overlapping markers, a save
    // made in between would pick up pixels of a marker and leave them behind on restoring.
    for (std::size_t i = 0; i < placed; ++i) backups[i].Save(spots[i].a, spots[i].b);
    for (std::size_t i = 0; i < placed; ++i) backups[i].Draw();
    cursor.ShowValues(k);
  };
  const auto remove = [&] {
    // The test comes before the decrement because the index is unsigned and cannot go below zero.
    for (std::size_t i = placed; i-- > 0;) backups[i].Restore();
  };

  int k = cursor.Start();
  place(k);
  // The steps in the words of the line above the plot.
  key_bar::Show({{"Left", "← шаг1"},
                 {"Right", "→ шаг1"},
                 {"Ctrl+Left", "← шаг10"},
                 {"Ctrl+Right", "→ шаг10"},
                 {"Esc", "Esc"}});
  for (;;) {
    // Declared again on each pass because the current index k may have changed.
    DeclareSteps(cursor, k);
    const PressedKey key = ReadWholeKey();
    if (key.Is(keys::kEsc)) break;
    int step = 0;
    if (key.IsExtended(keys::kRight)) step = 1;
    if (key.IsExtended(keys::kLeft)) step = -1;
    if (key.IsExtended(keys::kCtrlRight)) step = 10;
    if (key.IsExtended(keys::kCtrlLeft)) step = -10;
    // Zero means that the key was none of the four steps.
    if (step == 0) continue;
    const int next = cursor.Moved(k, step);
    if (next < 0) continue;
    // The old markers must go first, since place overwrites the backups that hold the pixels under
    // them.
    remove();
    k = next;
    place(k);
  }
  pointer::Clear();
  remove();
}

bool AnythingToAnalyse(const PlotterState& s) {
  const PlotterCore& p = s.core;
  switch (s.system) {
    case CoordinateSystem::Cartesian:
      return p.Slot(kSlotY1).enabled || p.Slot(kSlotY2).enabled || p.Slot(kSlotY3).enabled;
    case CoordinateSystem::Polar:
      return p.Slot(kSlotR).enabled;
    case CoordinateSystem::Parametric:
      // The curve needs both coordinates; t1 and t2 are auxiliary and may stay disabled.
      return p.Slot(kSlotX).enabled && p.Slot(kSlotY).enabled;
  }
  return false;
}

}  // namespace

void AnalyseCurves(PlotterState& s) {
  DrawBox(s.system);
  s.curve_color = 1;
  // With no usable curve the box is drawn and cleared at once, without waiting for a key.
  if (AnythingToAnalyse(s)) {
    PlotterCore& p = s.core;
    switch (s.system) {
      case CoordinateSystem::Cartesian:
        RedrawCartesian(s);
        // The temporary cursor lives until Walk returns. It is used after the redraw because Start
        // reads the axis column from the current scale.
        Walk(CartesianCursor(p));
        break;
      case CoordinateSystem::Polar:
        RedrawPolarScene(s);
        Walk(PolarCursor(p));
        break;
      case CoordinateSystem::Parametric:
        DrawScaleAxes(p);
        RedrawParametric(s);
        Walk(ParametricCursor(p));
        break;
    }
  }
  ClearRect(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  ClearPlotMessage();
}

}  // namespace parta::plotter
