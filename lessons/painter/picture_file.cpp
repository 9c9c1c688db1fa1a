#include "picture_file.h"

#include "layout.h"
#include "parta/graph.h"

namespace parta::painter {
namespace {

constexpr int kShortRead = 100;

int read_uint16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8;
}

}  // namespace

std::size_t picture_size() {
  return graph::ImageSize(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
}

void take_picture(std::vector<std::uint8_t>& picture) {
  graph::GetImage(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, picture.data());
}

void put_picture(const std::vector<std::uint8_t>& picture) {
  graph::PutImage(kAreaLeft, kAreaTop, picture.data(), graph::CopyPut);
}

bool fits_drawing_area(const std::vector<std::uint8_t>& picture) {
  if (picture.size() < kRowsOffset) return false;
  return read_uint16(picture, kWidthOffset) <= kAreaMaxX &&
         read_uint16(picture, kHeightOffset) <= kAreaMaxY;
}

void write_picture_file(dos::File& file, const std::vector<std::uint8_t>& picture) {
  dos::Check(file.Write(picture.data(), picture.size()), "WritePicture");
  dos::Check(file.Close(), "WritePicture");
}

void read_picture_file(dos::File& file, std::vector<std::uint8_t>& picture) {
  std::size_t got = 0;
  dos::Check(file.Read(picture.data(), picture.size(), got), "ReadPicture");
  if (got != picture.size()) dos::RunError(kShortRead, "ReadPicture");
  dos::Check(file.Close(), "ReadPicture");
}

}  // namespace parta::painter
