/*
 * Draws the row of matches pixel by pixel from a table of row bands. DrawMatches repaints every
 * position on each call, so the count may rise or fall without clearing the screen first.
 */
#include "picture.h"

#include <string_view>

#include "parta/graph.h"
#include "parta/keys.h"

namespace parta::matches {

using namespace parta::keys;
namespace {

// One match, 12 x 60 pixels: each entry gives picture rows first..last,
// a colour digit a pixel (2 head, 3 stick).
struct PictureRows {
  int first, last;
  std::string_view pixels;
};

// The bands must cover rows 0 to 59 without a gap, because an empty position is erased through the
// same table.
constexpr PictureRows kMatchPicture[] = {
    {0, 0, "002222000000"},   {1, 1, "022222200000"},   {2, 2, "222222220000"},
    {3, 6, "222222202000"},   {7, 7, "022222002000"},   {8, 8, "002220020000"},
    {9, 9, "000000030000"},   {10, 56, "003333030000"}, {57, 57, "003333330000"},
    {58, 58, "003333300000"}, {59, 59, "000000000000"},
};

// Without a match the same 12 x 60 pixels are painted in colour 0.
void DrawPosition(int i, bool match) {
  const int x0 = kMatchesLeft + kMatchPitch * i;
  for (const PictureRows& rows : kMatchPicture)
    for (int row = rows.first; row <= rows.last; ++row)
      for (int col = 0; col < static_cast<int>(rows.pixels.size()); ++col)
        graph::PutPixel(x0 + col, kMatchesTop + row, match ? rows.pixels[col] - '0' : 0);
}

}  // namespace

void DrawMatches(int n) {
  for (int i = 0; i < kMaxMatches; ++i) DrawPosition(i, i < n);
}

}  // namespace parta::matches
