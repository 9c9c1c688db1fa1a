// The tool icons as image blocks: each icon is 24 x 16 pixels, kept as six
// 8 x 8 blocks (three across, two down) in the graphics library's image format.
#pragma once

#include <array>
#include <cstdint>

#include "layout.h"

namespace parta::painter {

constexpr int kBlockSide = 8;
constexpr int kBlocksAcross = kIconWidth / kBlockSide;
constexpr int kBlocksDown = kIconHeight / kBlockSide;

// uint16 width - 1, uint16 height - 1, then 8 rows of 8 two-bit pixels.
using ImageBlock = std::array<std::uint8_t, 4 + kBlockSide * kBlockSide / 4>;

struct IconBlock {
  int dx, dy;  // offset from the icon's top left
  ImageBlock image;
};

using Icon = std::array<IconBlock, kBlocksAcross * kBlocksDown>;
using IconSet = std::array<Icon, kItemCount>;

// Converts the icon pictures of the source into image blocks.
IconSet MakeIcons();

}  // namespace parta::painter
