// The 16 x 16 pictures of the organisms and the 8 x 8 selection marker.
#pragma once

#include <array>
#include <string_view>

#include "cross.h"

namespace parta::genetics {

// Rows top to bottom, a character a pixel: a digit is a colour, '.' is 0.
using Pattern16 = std::array<std::string_view, 16>;
using Pattern8 = std::array<std::string_view, 8>;

const Pattern16& SmoothPattern();
const Pattern16& WrinkledPattern();
const Pattern8& MarkerPattern();

// The picture of the look with its top-left corner at (x, y), copied over
// what was there, as four 8 x 8 images.
void DrawPicture(int x, int y, Look look);

// The marker combined by XOR: the second call at a place removes it.
void ToggleMarker(int x, int y);

}  // namespace parta::genetics
