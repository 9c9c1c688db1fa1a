/*
 * Moves the drawing area between the screen, a memory buffer and an open file. The buffer must
 * already have PictureSize() bytes, because the transfers take their length from it or write
 * through its bare pointer.
 */
#include "picture_file.h"

#include "layout.h"
#include "parta/graph.h"

namespace parta::painter {
namespace {

constexpr int kShortRead = 100;

int ReadUint16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  // Low byte first: 0x13, 0x01 gives 0x113 = 275.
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

bool FitsDrawingArea(const std::vector<std::uint8_t>& picture) {
  // Checked first so that both header reads stay inside the buffer.
  if (picture.size() < kRowsOffset) return false;
  // The header holds the width minus 1, so 275 still fits and 276 does not.
  return ReadUint16(picture, kWidthOffset) <= kAreaMaxX &&
         ReadUint16(picture, kHeightOffset) <= kAreaMaxY;
}

int WritePictureFile(dos::File& file, const std::vector<std::uint8_t>& picture) {
  const int written = file.Write(picture.data(), picture.size());
  // Closed even after a failed write; the first error is the one returned.
  const int closed = file.Close();
  return written != 0 ? written : closed;
}

int ReadPictureFile(dos::File& file, std::vector<std::uint8_t>& picture) {
  std::size_t got = 0;
  int err = file.Read(picture.data(), picture.size(), got);
  // A read can succeed and still deliver too few bytes.
  if (err == 0 && got != picture.size()) err = kShortRead;
  const int closed = file.Close();
  return err != 0 ? err : closed;
}

}  // namespace parta::painter
