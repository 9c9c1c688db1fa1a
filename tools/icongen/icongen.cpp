// icongen SOURCE OUT_PREFIX SIZE...: draws the icon source as OUT_PREFIX-SIZE.png
// for each size (RGBA) and OUT_PREFIX.svg. Any error in the source is printed
// with its line and fails the build.
#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_source.h"

namespace {

bool write_rgba_png(const std::string& file, const std::vector<std::uint32_t>& argb, int side) {
  std::vector<png_byte> bytes(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    bytes[4 * i] = static_cast<png_byte>(argb[i] >> 16);
    bytes[4 * i + 1] = static_cast<png_byte>(argb[i] >> 8);
    bytes[4 * i + 2] = static_cast<png_byte>(argb[i]);
    bytes[4 * i + 3] = static_cast<png_byte>(argb[i] >> 24);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  const int ok = png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: icongen SOURCE OUT_PREFIX SIZE...\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "icongen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const parta::icongen::ParseResult parsed = parta::icongen::parse_icon(source);
  for (const std::string& e : parsed.errors) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
  if (!parsed.errors.empty()) return 1;

  const std::string prefix = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string_view word = argv[i];
    int side = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), side);
    if (ec != std::errc() || ptr != word.data() + word.size() || side < 1 || side > 4096) {
      std::fprintf(stderr, "icongen: not an icon size: %s\n", argv[i]);
      return 2;
    }
    const std::string file = prefix + "-" + std::string(word) + ".png";
    if (!write_rgba_png(file, parta::icongen::draw_icon(parsed.icon, side), side)) {
      std::fprintf(stderr, "icongen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::ofstream svg(prefix + ".svg", std::ios::binary | std::ios::trunc);
  svg << parta::icongen::icon_svg(parsed.icon);
  if (!svg.flush()) {
    std::fprintf(stderr, "icongen: cannot write %s.svg\n", prefix.c_str());
    return 1;
  }
  return 0;
}
