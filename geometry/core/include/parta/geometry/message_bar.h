// The texts of the message bar under the drawing window during a run (CP866).
#pragma once

#include <string>
#include <string_view>

#include "parta/geometry/errors.h"

namespace parta::geometry {

// A step: the line number (index + 1), " : " and the line's text; pass an
// empty text for a line past the end of the program.
std::string StepBarText(int line_index, std::string_view line_cp866);

// An error: a blank, the line number, " : ", "ОШИБКА ", the error number,
// " : " and the error's text, with no further blanks.
std::string ErrorBarText(int line_index, ErrorCode code);

}  // namespace parta::geometry
