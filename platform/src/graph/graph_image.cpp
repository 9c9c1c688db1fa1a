// Saving a screen rectangle as an image block and drawing blocks back (the
// block layout is described in raster.h).
#include "graph/graph_canvas.h"
#include "parta/graph.h"

namespace parta::graph {

using graph_impl::screen_x;
using graph_impl::screen_y;

namespace {

// Moves pixel rectangles between the screen and caller-owned blocks, packed at the current mode's
// bits per pixel. A block does not record that depth, so it must be drawn in a mode of the same
// depth it was saved in. The span overloads check the length, then hand over to the pointer
// overloads, which apply the viewport offset and copy.
int bits_per_pixel(const Machine& m) { return graph_impl::mode_of(m.frame).bits_per_pixel; }

}  // namespace

// 0 (and grError) when a side is longer than the block's 16-bit fields hold.
unsigned ImageSize(int x1, int y1, int x2, int y2) {
  // Needs no graphics mode: before any InitGraph the size is worked out for mode 0.
  Machine& m = current_machine();
  std::size_t size = raster::image_size(x1, y1, x2, y2, bits_per_pixel(m));
  if (size == 0) m.gfx.result = grError;
  return static_cast<unsigned>(size);
}

// The buffer must hold ImageSize bytes for the same corners, since the pointer carries no length.
void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  Machine* m = graph_impl::graphics_machine();
  if (!m) return;
  int bits = bits_per_pixel(*m);
  // raster::get_image silently does nothing for an oversized side, so the error has to be recorded
  // here.
  if (raster::image_size(x1, y1, x2, y2, bits) == 0) {
    m->gfx.result = grError;
    return;
  }
  raster::Canvas c = graph_impl::viewport_canvas(*m);
  raster::get_image(c, screen_x(*m, x1), screen_y(*m, y1), screen_x(*m, x2), screen_y(*m, y2), bits,
                    static_cast<std::uint8_t*>(buffer));
}

void PutImage(int x, int y, const void* buffer, int mode) {
  Machine* m = graph_impl::graphics_machine();
  if (!m) return;
  if (mode != CopyPut && mode != XORPut) {
    m->gfx.result = grError;
    return;
  }
  raster::Canvas c = graph_impl::viewport_canvas(*m);
  graph_impl::drawn(
      *m, pace::Kind::Image,
      raster::put_image(c, screen_x(*m, x), screen_y(*m, y),
                        static_cast<const std::uint8_t*>(buffer), bits_per_pixel(*m),
                        mode == XORPut ? raster::PutMode::Xor : raster::PutMode::Copy));
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  Machine* m = graph_impl::graphics_machine();
  if (!m) return;
  const std::size_t size = raster::image_size(x1, y1, x2, y2, bits_per_pixel(*m));
  if (size == 0 || buffer.size() < size) {
    m->gfx.result = grError;
    return;
  }
  GetImage(x1, y1, x2, y2, buffer.data());
}

void PutImage(int x, int y, std::span<const std::uint8_t> block, int mode) {
  Machine* m = graph_impl::graphics_machine();
  if (!m) return;
  // The four header bytes must exist before the sides can be read from them.
  if (block.size() < 4) {
    m->gfx.result = grError;
    return;
  }
  // Sides are stored less one, low byte first: bytes 63 and 1 give 1 + (63 | 256) = 320.
  const raster::Coord width = 1 + (block[0] | block[1] << 8);
  const raster::Coord height = 1 + (block[2] | block[3] << 8);
  // A 16 x 10 block at 2 bits per pixel needs 4 + 4 * 10 = 44 bytes.
  const std::size_t needed =
      4 + raster::image_row_bytes(width, bits_per_pixel(*m)) * static_cast<std::size_t>(height);
  if (block.size() < needed) {
    m->gfx.result = grError;
    return;
  }
  PutImage(x, y, block.data(), mode);
}

}  // namespace parta::graph
