// The table work of a full plot: three Cartesian functions and the four
// parametric formulas with variable ranges, and the polar curve, headless.
#include <benchmark/benchmark.h>

#include "parta/plotter/cartesian.h"
#include "parta/plotter/parametric.h"
#include "parta/plotter/polar.h"

namespace {

using namespace parta::plotter;

// The texts stand in slot order, Y1 to Y3, R, t1, t2, X, Y, since the index is the slot number.
// Bounds are set directly, without DisableAll, so the compiled slots stay enabled.
PlotterCore EightFormulas() {
  PlotterCore p;
  const char* texts[kSlotCount] = {"sin(x)*exp(-sqr(x)/50)",
                                   "y1^2+ln(abs(x)+1)",
                                   "y1-y2*x/3",
                                   "2*abs(cos(3*t))",
                                   "t*1.5",
                                   "t1^2-1",
                                   "cos(t1)*t2+arctan(t)",
                                   "sin(t1)*(1.e0+t2)"};
  for (int slot = 0; slot < kSlotCount; ++slot) {
    p.Slot(slot).text = texts[slot];
    p.Compile(slot);
  }
  p.scale_modes[0] = ScaleMode::Variable;
  p.scale_modes[2] = ScaleMode::Variable;
  p.bounds[kTmax] = 7;
  return p;
}

void BM_EightFormulaPlot(benchmark::State& state) {
  PlotterCore p = EightFormulas();
  int polls = 0;
  // Answers false while the counter is positive, so plots run to the end but still pay for a call
  // at each poll.
  const StopPoll stop = [&] { return ++polls < 0; };
  for (auto _ : state) {
    // Slot order matters: the second formula reads y1, the third y1 and y2.
    for (int function = 0; function < 3; ++function) PlotCartesian(p, function, stop);
    ComputePolarGrid(p);
    PlotPolar(p);
    PlotParametric(p, stop);
    benchmark::DoNotOptimize(p.screen);
  }
}
BENCHMARK(BM_EightFormulaPlot)->Unit(benchmark::kMicrosecond);

void BM_Translate(benchmark::State& state) {
  FormulaSlot slot;
  for (auto _ : state) {
    // Assigned anew each time because CompileFormula may rewrite literals in the text; the copy is
    // therefore part of the measured time.
    slot.text = "sin(x)*exp(-sqr(x)/50)+2.5e-3*x";
    benchmark::DoNotOptimize(CompileFormula(slot, CoordinateSystem::Cartesian));
  }
}
BENCHMARK(BM_Translate);

}  // namespace

BENCHMARK_MAIN();
