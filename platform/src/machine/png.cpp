// PNG output through libpng's simplified writer.
#include <png.h>

#include <cstring>
#include <vector>

#include "parta/frame.h"

namespace parta {

bool write_png(const std::filesystem::path& file, const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  const auto count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  // A picture with fewer pixels than its size claims is refused, since the loop reads count of
  // them.
  if (picture.rgb.size() < count) return false;
  std::vector<png_byte> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = picture.rgb[i];
    // 0xRRGGBB is split into bytes in the order PNG_FORMAT_RGB expects: 0xFF8040 becomes FF, 80,
    // 40.
    bytes[3 * i] = static_cast<png_byte>(c >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(c >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(c);
  }
  png_image image;
  // libpng needs the structure zeroed and its version set before the write.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // The row stride 0 means tightly packed rows, which is how bytes was filled; RGB needs no colour
  // map, hence the null pointer.
  const int ok = png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace parta
