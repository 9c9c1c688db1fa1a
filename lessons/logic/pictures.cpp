/*
 * Unpacks pictures laid out like screen memory and repacks rectangles of them as blocks for
 * PutImage. Load fills the buffer, Pixel resolves the interleaved rows, CutPiece gathers pixels
 * into consecutive rows and PutPiece draws them. Copying pixel by pixel lets a piece start at any
 * x, not just on a byte boundary.
 */
#include "pictures.h"

#include <algorithm>

#include "parta/dos.h"
#include "parta/graph.h"

namespace parta::logic {

bool Picture::Load(Cp866View dos_name) {
  // Clearing first keeps an earlier picture from showing through where the new file is shorter.
  std::fill(bytes_.begin(), bytes_.end(), 0);
  dos::File file;
  if (file.Open(dos_name, dos::Access::Read) != 0) return false;
  std::size_t have = 0;
  while (have < kPictureSize) {
    std::size_t got = 0;
    // A read may bring less than asked, so the loop continues; zero bytes must end it, or a short
    // file would loop forever.
    if (file.Read(bytes_.data() + have, kPictureSize - have, got) != 0 || got == 0) break;
    have += got;
  }
  static_cast<void>(file.Close());  // only read: a failed close loses nothing
  return true;
}

int Picture::Pixel(int x, int y) const {
  if (x < 0 || x >= kPictureWidth || y < 0 || y >= kPictureHeight) return 0;
  const std::size_t at = static_cast<std::size_t>(y % 2) * kOddRowsOffset +
                         static_cast<std::size_t>(y / 2) * kRowBytes +
                         static_cast<std::size_t>(x / 4);
  // Pixel (5, 3) is in byte 8192 + 80 + 1 = 8273, shifted right by 4.
  return bytes_[at] >> (6 - 2 * (x % 4)) & 3;
}

std::vector<std::uint8_t> CutPiece(const Picture& picture, const Piece& piece) {
  // At least 1, so the width - 1 stored below cannot go negative.
  const int width = std::clamp(piece.width, 1, kPictureWidth);
  const int height = std::clamp(piece.height, 1, kPictureHeight);
  const std::size_t row_bytes = static_cast<std::size_t>(width + 3) / 4;
  std::vector<std::uint8_t> block(4 + row_bytes * static_cast<std::size_t>(height), 0);
  block[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((height - 1) >> 8);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* out = block.data() + 4 + static_cast<std::size_t>(row) * row_bytes;
    for (int col = 0; col < width; ++col) {
      const int color = picture.Pixel(piece.x + col, piece.y + row);
      // OR keeps the byte's earlier pixels and relies on the block starting zeroed.
      out[col / 4] = static_cast<std::uint8_t>(out[col / 4] | color << (6 - 2 * (col % 4)));
    }
  }
  return block;
}

void PutPiece(const Pictures& pictures, const Piece& piece, int x, int y) {
  const std::vector<std::uint8_t> block = CutPiece(pictures.of(piece.source), piece);
  graph::PutImage(x, y, block, graph::CopyPut);
}

}  // namespace parta::logic
