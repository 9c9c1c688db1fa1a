// Picture files "<name>.gre": exactly one image block of the drawing area, as
// the graphics library's GetImage gives it, ImageSize bytes, no header of its
// own.
//
//   offset 0   uint16 (little-endian)  width - 1: 275
//   offset 2   uint16 (little-endian)  height - 1: 186
//   offset 4   187 rows of 69 bytes, top to bottom; four pixels of 2 bits a
//              byte, the leftmost pixel in the two highest bits
//
// Bytes after the rows, if ImageSize counts any, carry no meaning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parta/dos.h"

namespace parta::painter {

constexpr std::size_t kWidthOffset = 0;
constexpr std::size_t kHeightOffset = 2;
constexpr std::size_t kRowsOffset = 4;
constexpr std::size_t kRowBytes = 69;  // 276 pixels, 4 a byte

// ImageSize of the drawing area.
std::size_t PictureSize();

void TakePicture(std::vector<std::uint8_t>& picture);       // the drawing area into the buffer
void PutPicture(const std::vector<std::uint8_t>& picture);  // copies it back

// The block's header names a block that fits the buffer and the drawing area.
bool FitsDrawingArea(const std::vector<std::uint8_t>& picture);

// 0, or the DOS code of the step that failed (100 for a file shorter than the
// buffer). A failure leaves the screen alone: the drawing is kept and the
// pupil may try another name.
int WritePictureFile(dos::File& file, const std::vector<std::uint8_t>& picture);
int ReadPictureFile(dos::File& file, std::vector<std::uint8_t>& picture);

}  // namespace parta::painter
