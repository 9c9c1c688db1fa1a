// The display text of a value in the plotter's value fields and printed tables.
#pragma once

#include <string>

namespace parta::plotter {

// From -9999999 to 99999999: fixed point with 6 decimals (rounded), leading
// blanks removed, cut to 8 characters (3.14159265 gives "3.141593", 12345.678
// gives "12345.67", -0.5 gives "-0.50000"); otherwise "********". Always 8
// characters, so printed columns line up.
std::string ValueText(double v);

// What an undefined point shows.
inline constexpr const char* kUndefinedText = "********";

}  // namespace parta::plotter
