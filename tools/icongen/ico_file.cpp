/*
 * Builds an icon file in memory by writing the header, one directory entry per image and then the
 * PNG bytes, which are copied without being looked at. Images outside the limits give an empty
 * result before anything is written.
 */
#include "ico_file.h"

namespace parta::icongen {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Low half first, which keeps the number little-endian.
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images) {
  if (images.size() > 0xFFFF) return {};
  for (const IcoImage& image : images)
    if (image.side < 1 || image.side > 256) return {};
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<unsigned>(images.size()));
  // The first image follows the header and all entries: with two images at 6 + 32 = 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const IcoImage& image : images) {
    // 256 does not fit in the byte.
    const auto side = static_cast<std::uint8_t>(image.side == 256 ? 0 : image.side);
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);  // colours: not a palette image
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(image.png.size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(image.png.size());
  }
  for (const IcoImage& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
  return out;
}

}  // namespace parta::icongen
