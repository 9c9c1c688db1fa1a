/*
 * Packs canvas pixels into image blocks and unpacks them again; both directions share the row size
 * and bit shift helpers, so they agree on the layout. The block does not record its bits per
 * pixel, so a block must be drawn with the depth it was stored with.
 */
#include <algorithm>

#include "graph/raster.h"

namespace parta::raster {
namespace {

void put_u16(std::uint8_t* at, Coord v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

Coord get_u16(const std::uint8_t* at) { return at[0] | at[1] << 8; }

// Bit position of pixel i within its byte, counted from the least significant bit.
int pixel_shift(Coord i, int bits) {
  int per_byte = 8 / bits;
  // At 2 bits, pixel 5 is the second in its byte: 8 - 2 * (1 + 1) = 4, so it takes bits 5 and 4.
  return 8 - bits * static_cast<int>(i % per_byte + 1);
}

}  // namespace

std::size_t image_row_bytes(Coord width, int bits_per_pixel) {
  // Adding 7 rounds up to whole bytes: 5 pixels of 2 bits are 10 bits, and (10 + 7) / 8 = 2.
  return static_cast<std::size_t>((width * bits_per_pixel + 7) / 8);
}

std::size_t image_size(Coord x1, Coord y1, Coord x2, Coord y2, int bits_per_pixel) {
  Coord w = (x2 > x1 ? x2 - x1 : x1 - x2) + 1;
  Coord h = (y2 > y1 ? y2 - y1 : y1 - y2) + 1;
  if (w > kMaxImageSide || h > kMaxImageSide) return 0;
  return kImageRowsAt + static_cast<std::size_t>(h) * image_row_bytes(w, bits_per_pixel);
}

void get_image(const Canvas& c, Coord x1, Coord y1, Coord x2, Coord y2, int bits_per_pixel,
               std::uint8_t* out) {
  if (image_size(x1, y1, x2, y2, bits_per_pixel) == 0) return;
  Coord left = std::min(x1, x2), top = std::min(y1, y2);
  Coord w = std::max(x1, x2) - left + 1, h = std::max(y1, y2) - top + 1;
  std::size_t row_bytes = image_row_bytes(w, bits_per_pixel);
  const int mask = (1 << bits_per_pixel) - 1;
  // Sides are stored less one, so the largest, 65536, still fits as 0xFFFF.
  put_u16(out + kImageWidthAt, w - 1);
  put_u16(out + kImageHeightAt, h - 1);
  for (Coord r = 0; r < h; ++r) {
    std::uint8_t* row = out + kImageRowsAt + static_cast<std::size_t>(r) * row_bytes;
    // The pixels are ORed in below, so old buffer contents would mix with them if the row were not
    // cleared first.
    std::fill_n(row, row_bytes, 0);
    for (Coord i = 0; i < w; ++i) {
      int v = c.read(left + i, top + r) & mask;
      row[i * bits_per_pixel / 8] |= static_cast<std::uint8_t>(v << pixel_shift(i, bits_per_pixel));
    }
  }
}

long put_image(Canvas& c, Coord x, Coord y, const std::uint8_t* block, int bits_per_pixel,
               PutMode mode) {
  Coord w = get_u16(block + kImageWidthAt) + 1, h = get_u16(block + kImageHeightAt) + 1;
  std::size_t row_bytes = image_row_bytes(w, bits_per_pixel);
  const int mask = (1 << bits_per_pixel) - 1;
  const Rect& k = c.clip();
  // Only the part of the block that lands inside the clip rectangle is read.
  Coord first_row = std::max<Coord>(0, k.y1 - y), last_row = std::min<Coord>(h - 1, k.y2 - y);
  // A block at x = -3 with the clip starting at 0 begins at column 3; a block that misses the clip
  // gets an empty range and draws nothing.
  Coord first_col = std::max<Coord>(0, k.x1 - x), last_col = std::min<Coord>(w - 1, k.x2 - x);
  long n = 0;
  for (Coord r = first_row; r <= last_row; ++r) {
    const std::uint8_t* row = block + kImageRowsAt + static_cast<std::size_t>(r) * row_bytes;
    for (Coord i = first_col; i <= last_col; ++i) {
      auto v = static_cast<std::uint8_t>(
          (row[i * bits_per_pixel / 8] >> pixel_shift(i, bits_per_pixel)) & mask);
      // The row and column limits keep this inside the buffer, which at() does not check.
      std::uint8_t& p = c.at(static_cast<int>(x + i), static_cast<int>(y + r));
      p = mode == PutMode::Xor ? static_cast<std::uint8_t>(p ^ v) : v;
      ++n;
    }
  }
  return n;
}

}  // namespace parta::raster
