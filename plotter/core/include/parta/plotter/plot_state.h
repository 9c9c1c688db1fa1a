// The screen-free state of the plotter: the formula slots, the generator of
// "rnd", the bounds and scaling modes, the sample, validity and screen tables
// of the last computed curves, the current scale and the two flags. The
// program keeps one for its whole run; drawing reads the tables only.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "parta/plotter/formula.h"

namespace parta::plotter {

constexpr int kSampleCount = 201;            // samples 0 to 200 of a curve
constexpr int kPolarSampleCount = 180;       // the polar curve and grid: 0 to 358 degrees
constexpr std::int16_t kNotDrawn = 440;      // stored for a point that is not drawn
constexpr std::int16_t kLastDrawable = 301;  // a screen value above this is not drawn

inline bool Drawable(std::int16_t screen_value) { return screen_value <= kLastDrawable; }

enum class ScaleMode : std::uint8_t { Fixed, Variable };

// `PlotBounds`: eleven whole numbers shared by the three systems.
enum BoundIndex : int {
  kXmin = 0,  // Cartesian
  kXmax = 1,
  kYmin = 2,
  kYmax = 3,
  kRmax = 4,  // polar
  kTmin = 5,  // parametric
  kTmax = 6,
  kParXmin = 7,
  kParXmax = 8,
  kParYmin = 9,
  kParYmax = 10,
};
constexpr int kBoundCount = 11;

struct PlotBounds {
  std::array<std::int16_t, kBoundCount> value{-20, 20, -20, 20, 2, 0, 2, -20, 20, -20, 20};
  std::int16_t& operator[](int index) { return value[static_cast<std::size_t>(index)]; }
  std::int16_t operator[](int index) const { return value[static_cast<std::size_t>(index)]; }
};

// " Xmin ", " Rmax ", " tmin ", ... as the bounds panel shows them.
std::string_view BoundLabel(int index);

// `SampleTable`: five rows of 201 reals. Cartesian: Y1, Y2, Y3, x, -.
// Polar (samples 0 to 179): angle in degrees, angle t in radians, R, X, Y.
// Parametric: t1, t2, X, Y, t.
using SampleRow = std::array<double, kSampleCount>;
using SampleTable = std::array<SampleRow, 5>;

// `ValiditySet`: bit i is set when the slot's formula was defined at sample i.
using ValiditySet = std::bitset<kSampleCount>;

// A point of the polar or parametric curve or of the polar grid: the pixel
// column is 2 x half_column.
struct ScreenPoint {
  std::int16_t half_column = kNotDrawn;
  std::int16_t row = kNotDrawn;
  bool Drawn() const { return Drawable(half_column) && Drawable(row); }
};

// `ScreenTable`: screen positions of the last computed curves.
struct ScreenTable {
  ScreenTable();
  // Cartesian: the pixel row of each sample of Y1, Y2, Y3; sample i is at
  // column CartesianColumn(i).
  std::array<std::array<std::int16_t, kSampleCount>, 3> rows;
  // The polar curve (points 0 to 179) or the parametric curve (0 to 200).
  std::array<ScreenPoint, kSampleCount> curve;
  // The polar grid circle: point n at 2n degrees.
  std::array<ScreenPoint, kPolarSampleCount> grid;
};

// Smallest and largest value of a curve; the start values stand for "none".
struct Extent {
  double min = 1e8;
  double max = -1e7;
};

// One axis of `PlotScale`.
struct AxisScale {
  double from = 0;  // the range asked for, before alignment: what variable scaling shows
  double to = 0;
  double min = 0;  // the aligned range
  double max = 0;
  double step = 0;  // value per horizontal unit (x) or per pixel row (y)
};

// `PlotScale`: recomputed before each drawing.
struct PlotScale {
  double first = 0;     // first sample of the independent variable (x0 or t0)
  double step = 0;      // its step (dx or dt; polar: 2 pi / 180)
  AxisScale x;          // Cartesian: the samples' range; polar: step = Rmax / 85
  AxisScale y;          // polar: step = Rmax / 85
  int axis_column = 0;  // pixel column of the vertical axis
  int axis_row = 0;     // pixel row of the horizontal axis
};

// A line between two neighbouring points, in pixels.
struct Segment {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  bool operator==(const Segment&) const = default;
};

// Asked between samples of an interruptible computation: true when the pupil
// pressed Esc (the program reads a waiting key and drops any other).
using StopPoll = std::function<bool()>;

struct PlotOutcome {
  bool interrupted = false;  // Esc stopped it; the program shows message 10 for 3 seconds
  int samples = 0;           // samples computed: 0 to samples - 1 hold this computation
};

struct PlotterCore {
  std::array<FormulaSlot, kSlotCount> slots;
  RandomGenerator random;
  PlotBounds bounds;
  std::array<ScaleMode, 3> scale_modes{};  // by CoordinateSystem; polar stays fixed
  SampleTable samples{};
  std::array<ValiditySet, kSlotCount> valid{};
  ScreenTable screen;
  std::array<Extent, 3> extents;  // Y1 to Y3, Cartesian variable scaling
  Extent parametric_x;            // parametric variable scaling
  Extent parametric_y;
  PlotScale scale;
  bool needs_clear = true;      // `NeedsClear`: clear the graph area before the next axes
  bool not_interrupted = true;  // `NotInterrupted`

  ScaleMode Mode(CoordinateSystem system) const {
    return scale_modes[static_cast<std::size_t>(system)];
  }
  FormulaSlot& Slot(int slot) { return slots[static_cast<std::size_t>(slot)]; }
  const FormulaSlot& Slot(int slot) const { return slots[static_cast<std::size_t>(slot)]; }
  ValiditySet& Valid(int slot) { return valid[static_cast<std::size_t>(slot)]; }
  const ValiditySet& Valid(int slot) const { return valid[static_cast<std::size_t>(slot)]; }

  // After a change of system or bounds: every slot disabled (texts stay),
  // every validity set empty, the graph area to be cleared.
  void DisableAll();
  // Translates a slot's text for its own system and sets `enabled` to the result.
  CompileResult Compile(int slot);
  // Evaluates a slot with the generator of this state.
  EvalResult Evaluate(int slot, const EvalBindings& bindings);
};

// nearest(v): v rounded to the nearest whole number, halves away from zero.
int Nearest(double v);

}  // namespace parta::plotter
