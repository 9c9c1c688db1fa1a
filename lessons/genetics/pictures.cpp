#include "pictures.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "parta/graph.h"

namespace parta::genetics {
namespace {

// An 8 x 8 image block of the graphics library for a 4-colour mode: the
// width and height less one as 16-bit words, then 2 bytes a row, 2 bits a
// pixel from the most significant bit.
using Image8 = std::array<std::uint8_t, 4 + 8 * 2>;

// One function for both pattern sizes: two template copies of it are folded
// into one at -O3, which GCC 12 then takes for reads past the smaller one.
Image8 Cut(std::span<const std::string_view> pattern, int left, int top, int colour) {
  Image8 image{7, 0, 7, 0};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const char ch =
          pattern[static_cast<std::size_t>(top + r)][static_cast<std::size_t>(left + c)];
      const int pixel = ch == '.' ? 0 : colour;
      const auto at = static_cast<std::size_t>(4 + 2 * r + c / 4);
      image[at] = static_cast<std::uint8_t>(image[at] | pixel << (6 - 2 * (c % 4)));
    }
  return image;
}

}  // namespace

const Pattern16& SmoothPattern() {
  static constexpr Pattern16 kSmooth = {
      "................", "................", ".....333333.....", "...3333333333...",
      "..333333333333..", ".33333333333333.", "3333333333333333", "3333333333333333",
      "3333333333333333", "3333333333333333", "3333333333333333", ".33333333333333.",
      "..333333333333..", "...3333333333...", ".....333333.....", "................"};
  return kSmooth;
}

const Pattern16& WrinkledPattern() {
  static constexpr Pattern16 kWrinkled = {
      "................", "................", ".....33333......", "...333.333333...",
      "..33333.3.3.33..", ".33.33.333.33.3.", "3333.3333.3.3333", "33333333.333.3.3",
      "33.33.3333333333", "3.3333..33.333.3", "333.333333333.33", ".333.333.3.3333.",
      "..333333.33.33..", "...3333333333...", ".....333333.....", "................"};
  return kWrinkled;
}

const Pattern8& MarkerPattern() {
  static constexpr Pattern8 kMarker = {"22222222", "22222222", "22222...", "222222..",
                                       "22.2222.", "22..2222", "22...222", "......2."};
  return kMarker;
}

void DrawPicture(int x, int y, Look look) {
  const Pattern16& pattern = look.surface == Surface::Smooth ? SmoothPattern() : WrinkledPattern();
  for (int part = 0; part < 4; ++part) {
    const int left = 8 * (part % 2), top = 8 * (part / 2);
    const Image8 image = Cut(pattern, left, top, look.colour);
    graph::PutImage(x + left, y + top, image, graph::CopyPut);
  }
}

void ToggleMarker(int x, int y) {
  const Image8 image = Cut(MarkerPattern(), 0, 0, 2);
  graph::PutImage(x, y, image, graph::XORPut);
}

}  // namespace parta::genetics
