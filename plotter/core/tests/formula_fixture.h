// Small helpers for the formula tests: a slot translated from a text, and its
// value at a point.
#pragma once

#include <string>
#include <vector>

#include "parta/plotter/formula.h"

namespace parta::plotter::testing {

inline FormulaSlot Translated(const std::string& text,
                              CoordinateSystem system = CoordinateSystem::Cartesian) {
  FormulaSlot slot;
  slot.text = text;
  slot.enabled = CompileFormula(slot, system).ok;
  return slot;
}

inline std::vector<int> CodeOf(const FormulaSlot& slot) {
  return {slot.code.begin(), slot.code.begin() + slot.code_length};
}

inline EvalResult ValueAt(const std::string& text, double x,
                          CoordinateSystem system = CoordinateSystem::Cartesian) {
  RandomGenerator random;
  EvalBindings bindings;
  bindings.variable = x;
  return EvaluateFormula(Translated(text, system), bindings, random);
}

}  // namespace parta::plotter::testing
