/*
 * Prepares the plotter's shared state and passes formula work on: the screen table starts with its
 * rows marked as not drawn, and Compile and Evaluate look up a slot and hand it over. A failed
 * compilation leaves the slot disabled even if it was enabled before.
 */
#include "parta/plotter/plot_state.h"

#include <cmath>

namespace parta::plotter {

namespace {

constexpr std::array<std::string_view, kBoundCount> kBoundLabels = {
    " Xmin ", " Xmax ", " Ymin ", " Ymax ", " Rmax ", " tmin ",
    " tmax ", " Xmin ", " Xmax ", " Ymin ", " Ymax ",
};

}  // namespace

std::string_view BoundLabel(int index) { return kBoundLabels.at(static_cast<std::size_t>(index)); }

ScreenTable::ScreenTable() {
  for (auto& row : rows) row.fill(kNotDrawn);
}

void PlotterCore::DisableAll() {
  for (auto& slot : slots) slot.enabled = false;
  for (auto& set : valid) set.reset();
  needs_clear = true;
}

CompileResult PlotterCore::Compile(int slot) {
  FormulaSlot& s = Slot(slot);
  const CompileResult result = CompileFormula(s, SlotSystem(slot));
  s.enabled = result.ok;
  return result;
}

// The slots share one generator, so numbers drawn for one formula move the sequence on for the
// others.
EvalResult PlotterCore::Evaluate(int slot, const EvalBindings& bindings) {
  return EvaluateFormula(Slot(slot), bindings, random);
}

int Nearest(double v) { return static_cast<int>(std::round(v)); }

}  // namespace parta::plotter
