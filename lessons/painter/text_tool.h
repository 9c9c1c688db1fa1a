// The text tool: types characters of the 8 x 8 font above the cursor.
#pragma once

#include "editor.h"

namespace parta::painter {

void RunText(Editor& editor);

}  // namespace parta::painter
