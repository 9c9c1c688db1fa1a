// Picture files P1.PIC and P2.PIC: an image of the screen memory of the
// 320 x 200 four-colour mode, 16384 bytes, no header.
//
//   bytes     0 ...  7999   the even rows, y = 0, 2, ..., 198, 80 bytes a row
//   bytes  8000 ...  8191   not used
//   bytes  8192 ... 16191   the odd rows, y = 1, 3, ..., 199, 80 bytes a row
//   bytes 16192 ... 16383   not used
//
// A byte holds 4 pixels of 2 bits, the leftmost in the two highest bits, so
// pixel (x, y) is in byte (y mod 2) * 8192 + (y div 2) * 80 + x div 4, bits
// 7 - 2 * (x mod 4) and 6 - 2 * (x mod 4). Only the first 16384 bytes of a file
// are read; whatever a shorter file does not hold is colour 0.
//
// The lesson cuts rectangles (pieces) out of the pictures and puts them on the
// screen as image blocks, each exactly the size of its piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parta/cp866.h"

namespace parta::logic {

constexpr std::size_t kPictureSize = 16384;
constexpr int kPictureWidth = 320, kPictureHeight = 200;
constexpr std::size_t kOddRowsOffset = 8192;
constexpr std::size_t kRowBytes = 80;

class Picture {
 public:
  Picture() : bytes_(kPictureSize, 0) {}

  // Reads the file from the current directory. False when it cannot be
  // opened; a read that stops early keeps what came.
  bool Load(Cp866View dos_name);

  // The colour of pixel (x, y); 0 outside the 320 x 200 picture.
  int Pixel(int x, int y) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

enum class Source { P1, P2 };

// A rectangle of a picture in pixels; the lesson's pieces start and end on
// whole bytes (x and width multiples of 4).
struct Piece {
  Source source;
  int x, y, width, height;
};

struct Pictures {
  Picture p1, p2;
  const Picture& of(Source s) const { return s == Source::P1 ? p1 : p2; }
};

// The piece as an image block for PutImage: width - 1, height - 1, the rows.
// Parts of the piece beyond the picture are colour 0, and no block is wider
// or taller than the picture.
std::vector<std::uint8_t> CutPiece(const Picture& picture, const Piece& piece);

// Overwrites the screen rectangle at (x, y) with the piece's pixels.
void PutPiece(const Pictures& pictures, const Piece& piece, int x, int y);

}  // namespace parta::logic
