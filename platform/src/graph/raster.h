// Drawing primitives over a buffer of colour indexes, independent of any
// machine: the graphics library is built on them. Coordinates are absolute
// buffer pixels in 64 bits, so any int the programs pass (plus a viewport
// offset) is representable; everything outside the clip rectangle is dropped.
// Each drawing function returns the number of pixels it wrote, the cost the
// caller reports for pacing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace parta::raster {

using Coord = std::int64_t;

// Inclusive corners; empty when x1 > x2 or y1 > y2.
struct Rect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool contains(Coord x, Coord y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool empty() const { return x1 > x2 || y1 > y2; }
};

// A view of width * height colour indexes, row-major, with a clip rectangle
// that always lies inside the buffer.
class Canvas {
 public:
  Canvas(std::uint8_t* pixels, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const Rect& clip() const { return clip_; }
  // Clips to r within the buffer (an r outside the buffer leaves nothing drawable).
  void set_clip(const Rect& r);

  // Writes one pixel if it lies inside the clip rectangle; true when written.
  bool plot(Coord x, Coord y, std::uint8_t color);
  // The pixel at (x, y), ignoring the clip rectangle; 0 outside the buffer.
  std::uint8_t read(Coord x, Coord y) const;
  // Unchecked access for coordinates known to lie inside the buffer.
  std::uint8_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  std::uint8_t* pixels_;
  int width_, height_;
  Rect clip_;
};

// Bresenham line, both ends drawn. The same pixels in either direction.
long draw_line(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color);
// Outline of the rectangle with these opposite corners.
long draw_rectangle(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color);
// Filled rectangle with these opposite corners, corners included.
long fill_bar(Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, std::uint8_t color);
// Outline of the axis-parallel ellipse with these radii; a zero radius gives
// a line (or one pixel), a negative one nothing.
long draw_ellipse(Canvas& c, Coord cx, Coord cy, Coord rx, Coord ry, std::uint8_t color);
// Fills the 4-connected region around the seed that is bounded by pixels of
// the border colour (or the clip rectangle). A seed on the border colour or
// outside the clip rectangle fills nothing.
long flood_fill(Canvas& c, Coord x, Coord y, std::uint8_t border, std::uint8_t fill);
// Text in the 8 x 8 font with its top-left corner at (x, y); only the glyphs'
// set pixels are drawn, each as a scale x scale block.
long draw_text(Canvas& c, Coord x, Coord y, std::string_view cp866, std::uint8_t color,
               int scale = 1);

// Image blocks. Layout of a block:
//   offset 0: uint16 width - 1, little-endian
//   offset 2: uint16 height - 1, little-endian
//   offset 4: the rows, top to bottom; each row holds the pixels left to right,
//             bits_per_pixel bits each, packed from the most significant bit,
//             and is padded to a whole byte.
constexpr std::size_t kImageWidthAt = 0;
constexpr std::size_t kImageHeightAt = 2;
constexpr std::size_t kImageRowsAt = 4;
constexpr Coord kMaxImageSide = 65536;

enum class PutMode { Copy, Xor };

std::size_t image_row_bytes(Coord width, int bits_per_pixel);
// Bytes of a block of the rectangle with these corners; 0 when a side exceeds kMaxImageSide.
std::size_t image_size(Coord x1, Coord y1, Coord x2, Coord y2, int bits_per_pixel);
// Stores the rectangle into out (image_size bytes); pixels outside the buffer read as 0.
// Does nothing when image_size is 0.
void get_image(const Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, int bits_per_pixel,
               std::uint8_t* out);
// Draws a block with its top-left corner at (x, y), clipped.
long put_image(Canvas& c, Coord x, Coord y, const std::uint8_t* block, int bits_per_pixel,
               PutMode mode);

}  // namespace parta::raster
