// libFuzzer target: arbitrary formula texts and bounds through the
// translator, the evaluator and the scaling of the three coordinate systems.
// Whatever the bytes, nothing traps, every defined value stays below 1.7e38,
// and every screen value is either "not drawn" or inside the graph frame.
//
// Input: 22 bytes of the eleven bounds (little-endian 16-bit), one byte of
// scaling modes (bit 0 Cartesian, bit 1 parametric variable), one byte that
// says after how many polls Esc comes (0: never), then up to eight formula
// texts separated by '\n', for slots Y1, Y2, Y3, R, t1, t2, X, Y in order.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "parta/plotter/cartesian.h"
#include "parta/plotter/parametric.h"
#include "parta/plotter/polar.h"
#include "parta/plotter/value_text.h"

namespace {

using namespace parta::plotter;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "plotter_fuzz: %s\n", what);
  std::abort();
}

void CheckValue(const EvalResult& result) {
  if (!result.defined) return;
  Check(std::isfinite(result.value) && std::fabs(result.value) < 1.7e38, "value out of range");
  Check(ValueText(result.value).size() == 8, "value text not 8 characters");
}

void CheckScale(const PlotScale& s, int first_column) {
  for (double v : {s.first, s.step, s.x.from, s.x.to, s.x.min, s.x.max, s.x.step, s.y.from, s.y.to,
                   s.y.min, s.y.max, s.y.step}) {
    Check(std::isfinite(v), "scale not finite");
  }
  Check(s.axis_column >= first_column && s.axis_column <= first_column + 400, "axis column");
  Check(s.axis_row >= 10 && s.axis_row <= 164, "axis row");
}

void CheckRow(std::int16_t row) {
  Check(row == kNotDrawn || (row >= 9 && row <= 165), "row outside the frame");
}

void CheckSegment(const std::optional<Segment>& segment, int left, int right, int top, int bottom) {
  if (!segment) return;
  for (int x : {segment->x1, segment->x2}) Check(x >= left && x <= right, "segment column");
  for (int y : {segment->y1, segment->y2}) Check(y >= top && y <= bottom, "segment row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 24) return 0;
  std::span<const std::uint8_t> bytes(data, size);
  PlotterCore p;
  for (int k = 0; k < kBoundCount; ++k) {
    const auto at = static_cast<std::size_t>(2 * k);
    p.bounds[k] = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
  }
  p.scale_modes[0] = bytes[22] & 1 ? ScaleMode::Variable : ScaleMode::Fixed;
  p.scale_modes[2] = bytes[22] & 2 ? ScaleMode::Variable : ScaleMode::Fixed;
  const int esc_after = bytes[23];
  int polls = 0;
  const StopPoll stop = [&] { return esc_after != 0 && ++polls == esc_after; };

  std::string rest(reinterpret_cast<const char*>(data) + 24, size - 24);
  for (int slot = 0; slot < kSlotCount && !rest.empty(); ++slot) {
    const auto end = rest.find('\n');
    p.Slot(slot).text = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    // The translator for every system; the slot's own system last.
    for (CoordinateSystem system :
         {CoordinateSystem::Cartesian, CoordinateSystem::Polar, CoordinateSystem::Parametric}) {
      FormulaSlot copy = p.Slot(slot);
      const CompileResult result = CompileFormula(copy, system);
      Check(copy.code_length <= kMaxCodeLength, "code too long");
      Check(result.ok || copy.code_length == 0, "failed translation left code");
      Check(copy.text.size() == p.Slot(slot).text.size(), "text changed length");
    }
    p.Compile(slot);
    for (double x : {0.0, -1.0, 1e-30, 32766.5, 1e30, -7.5}) {
      EvalBindings bindings{x, x * 3, true, -x, true};
      CheckValue(p.Evaluate(slot, bindings));
    }
  }

  for (int function = 0; function < 3; ++function) {
    if (!p.Slot(function).enabled) continue;
    // An interrupted plot computes no scale.
    if (!PlotCartesian(p, function, stop).interrupted) CheckScale(p.scale, 41);
    for (int i = 0; i < kSampleCount; ++i) {
      CheckRow(p.screen.rows[static_cast<std::size_t>(function)][static_cast<std::size_t>(i)]);
      CheckSegment(CartesianSegment(p, function, i), 41, 441, 9, 165);
    }
  }
  RedrawCartesianTables(p);
  CheckScale(p.scale, 41);

  ComputePolarGrid(p);
  if (p.Slot(kSlotR).enabled) {
    PlotPolar(p);
    for (int n = 0; n < kPolarSampleCount; ++n) {
      CheckSegment(PolarSegment(p, n), 2 * 35, 2 * 207, 18, 156);
    }
  }

  if (p.Slot(kSlotX).enabled && p.Slot(kSlotY).enabled) {
    p.not_interrupted = true;
    if (!PlotParametric(p, stop).interrupted) CheckScale(p.scale, 40);
    for (int i = 0; i < kSampleCount; ++i) {
      const ScreenPoint point = p.screen.curve[static_cast<std::size_t>(i)];
      Check(point.half_column == kNotDrawn || (point.half_column >= 19 && point.half_column <= 221),
            "half-column outside the frame");
      CheckRow(point.row);
      CheckSegment(ParametricSegment(p, i), 38, 442, 9, 165);
    }
  }
  return 0;
}
