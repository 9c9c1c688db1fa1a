// Reading and writing the picture of the drawing area.
#pragma once

#include "editor.h"

namespace parta::painter {

void RunReadPicture(Editor& editor);
void RunWritePicture(Editor& editor);

}  // namespace parta::painter
