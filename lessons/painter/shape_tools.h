// The tools that draw with the cursor: freehand pen, the two-point shapes and
// the flood fill. They run with the drawing area as the clipping viewport.
#pragma once

#include "editor.h"

namespace parta::painter {

enum class Shape { Line, Rectangle, Box, Circle };

void RunPen(Editor& editor);
void RunShape(Editor& editor, Shape shape);
void RunFloodFill(Editor& editor);

// Radius of a circle around `centre` through `rim`, rounded to the nearest pixel.
int CircleRadius(Point centre, Point rim);

}  // namespace parta::painter
