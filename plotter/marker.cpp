/*
 * Draws the marker from one table of offsets. Saving, drawing and restoring all walk it in the
 * same order, so each saved pixel goes back to its place; Save has to come first, as it sets the
 * centre.
 */
#include "marker.h"

#include "parta/graph.h"

namespace parta::plotter {
namespace {

struct MarkerPixel {
  int dx, dy, color;
};

// The sixteen arm pixels in colour 1, then the centre in colour 0.
constexpr std::array<MarkerPixel, kMarkerPixels> kShape = {{
    {-4, -2, 1}, {4, -2, 1},  {-2, -1, 1}, {2, -1, 1}, {-2, 1, 1}, {2, 1, 1},   {-4, 2, 1},
    {4, 2, 1},   {-3, -1, 1}, {3, -1, 1},  {-3, 1, 1}, {3, 1, 1},  {-5, -2, 1}, {5, -2, 1},
    {-5, 2, 1},  {5, 2, 1},   {-1, 0, 0},  {0, 0, 0},  {1, 0, 0},
}};

}  // namespace

void MarkerBackup::Save(int a, int b) {
  a_ = a;
  b_ = b;
  for (std::size_t i = 0; i < kShape.size(); ++i)
    saved_[i] = graph::GetPixel(a + kShape[i].dx, b + kShape[i].dy);
  saved_any_ = true;
}

void MarkerBackup::Draw() const {
  for (const MarkerPixel& p : kShape) graph::PutPixel(a_ + p.dx, b_ + p.dy, p.color);
}

void MarkerBackup::Restore() {
  if (!saved_any_) return;
  for (std::size_t i = 0; i < kShape.size(); ++i)
    graph::PutPixel(a_ + kShape[i].dx, b_ + kShape[i].dy, saved_[i]);
  // Clearing the flag keeps a second call from writing old pixels over a newer picture.
  saved_any_ = false;
}

}  // namespace parta::plotter
