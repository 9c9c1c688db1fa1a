// The texts of the message bar under the drawing window during a run (CP866).
#pragma once

#include "parta/cp866.h"
#include "parta/geometry/errors.h"

namespace parta::geometry {

// A step: the line number (index + 1), " : " and the line's text; pass an
// empty text for a line past the end of the program.
Cp866Text StepBarText(int line_index, Cp866View line);

// An error: a blank, the line number, " : ", "ОШИБКА ", the error number,
// " : " and the error's text, with no further blanks.
Cp866Text ErrorBarText(int line_index, ErrorCode code);

}  // namespace parta::geometry
