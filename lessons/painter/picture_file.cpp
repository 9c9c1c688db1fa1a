/*
 * Moves the drawing area between the screen, a memory buffer and an open file. The buffer must
 * already have PictureSize() bytes, because the copies work through its raw pointer.
 */
#include "picture_file.h"

#include "layout.h"
#include "parta/graph.h"

namespace parta::painter {
namespace {

constexpr int kShortRead = 100;

// Low byte first: 0x13, 0x01 gives 19 + 256 = 275.
int ReadUint16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8;
}

}  // namespace

std::size_t PictureSize() { return graph::ImageSize(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom); }

void TakePicture(std::vector<std::uint8_t>& picture) {
  graph::GetImage(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, picture.data());
}

void PutPicture(const std::vector<std::uint8_t>& picture) {
  graph::PutImage(kAreaLeft, kAreaTop, picture.data(), graph::CopyPut);
}

// The size test comes first, so the four header bytes exist before they are read. Callers check
// this before PutPicture, which takes the block's dimensions from that header.
bool FitsDrawingArea(const std::vector<std::uint8_t>& picture) {
  if (picture.size() < kRowsOffset) return false;
  return ReadUint16(picture, kWidthOffset) <= kAreaMaxX &&
         ReadUint16(picture, kHeightOffset) <= kAreaMaxY;
}

void WritePictureFile(dos::File& file, const std::vector<std::uint8_t>& picture) {
  dos::Check(file.Write(picture.data(), picture.size()), "WritePicture");
  dos::Check(file.Close(), "WritePicture");
}

void ReadPictureFile(dos::File& file, std::vector<std::uint8_t>& picture) {
  std::size_t got = 0;
  dos::Check(file.Read(picture.data(), picture.size(), got), "ReadPicture");
  // A file shorter than the buffer ends the program; bytes beyond the buffer's size are not read.
  if (got != picture.size()) dos::RunError(kShortRead, "ReadPicture");
  dos::Check(file.Close(), "ReadPicture");
}

}  // namespace parta::painter
