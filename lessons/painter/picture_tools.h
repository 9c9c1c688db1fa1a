// Reading and writing the picture of the drawing area.
#pragma once

#include "editor.h"

namespace parta::painter {

void run_read_picture(Editor& editor);
void run_write_picture(Editor& editor);

}  // namespace parta::painter
