// The graphics frame as the CGA adapter holds it in its video memory.
#include "parta/frame.h"

namespace parta {
namespace {

constexpr std::size_t kOddRowsOffset = 8192;
constexpr int kRowBytes = 80;

}  // namespace

std::vector<std::uint8_t> screen_memory(const Frame& frame) {
  // Text mode or any other frame size gives an empty vector.
  if (!frame.graphics || frame.height != 200 || (frame.width != 320 && frame.width != 640))
    return {};
  const int bits = frame.width == 640 ? 1 : 2;
  const int per_byte = 8 / bits;
  std::vector<std::uint8_t> memory(kScreenMemorySize, 0);
  for (int y = 0; y < frame.height; ++y) {
    // Even rows go to the first bank and odd rows to the second: y = 5 starts at 8192 + 2 * 80 =
    // 8352.
    const std::size_t row = static_cast<std::size_t>(y % 2) * kOddRowsOffset +
                            static_cast<std::size_t>(y / 2 * kRowBytes);
    for (int x = 0; x < frame.width; ++x) {
      const int color = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      // The leftmost pixel takes the highest bits: at 320 wide, x = 1 gives 8 - 2 * 2 = 4.
      const int shift = 8 - bits * (x % per_byte + 1);
      memory[row + static_cast<std::size_t>(x / per_byte)] |=
          static_cast<std::uint8_t>((color & ((1 << bits) - 1)) << shift);
    }
  }
  return memory;
}

}  // namespace parta
