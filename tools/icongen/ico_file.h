// An icon file (.ico) of PNG images, as browsers read it for a page's icon.
//
// Format (little-endian): a 6-byte header (0, type 1 = icon, image count),
// then one 16-byte entry per image (width and height in pixels, 0 meaning
// 256; colour count 0; reserved 0; planes 1; bits per pixel 32; the image's
// byte count; its offset from the start of the file), then the images, each
// a whole PNG file, in the entries' order.
#pragma once

#include <cstdint>
#include <vector>

namespace parta::icongen {

struct IcoImage {
  int side = 0;  // 1 to 256 pixels
  std::vector<std::uint8_t> png;
};

// The file's bytes; empty when an image's side is outside 1 to 256 or there
// are more images than the header counts.
std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images);

}  // namespace parta::icongen
