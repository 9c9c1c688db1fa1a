// The pictures as the page takes them: the canvas's bytes, and the part
// where the two blink phases differ (the page blinks only that part).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "parta/frame.h"

namespace parta::page {

// The picture's pixels 0xRRGGBB as the canvas's R, G, B, 255 bytes, into
// out (resized to width * height * 4).
void to_rgba(const Picture& picture, std::vector<std::uint8_t>& out);

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};
// The smallest box holding every pixel where two pictures of one size
// differ; none when they are the same (or of different sizes).
std::optional<Box> differing_box(const Picture& a, const Picture& b);

}  // namespace parta::page
