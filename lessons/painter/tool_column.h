// The column of tool items at the left of the screen.
#pragma once

#include "editor.h"

namespace parta::painter {

// The frame and all eleven items.
void DrawToolColumn(const Editor& editor);

// One item: its box in colour 0, 2 when current, the current colour for the
// colour item; the icon over it.
void DrawItem(const Editor& editor, int k);

// Makes item k current, redrawing the old and the new one.
void SelectItem(Editor& editor, int k);

}  // namespace parta::painter
