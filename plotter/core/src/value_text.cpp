#include "parta/plotter/value_text.h"

#include <cstdio>

namespace parta::plotter {

std::string ValueText(double v) {
  if (!(v >= -9999999 && v <= 99999999)) return kUndefinedText;
  if (v == 0) v = 0;  // no "-0.00000" for a negated zero
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return std::string(text).substr(0, 8);
}

}  // namespace parta::plotter
