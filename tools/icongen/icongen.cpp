// icongen SOURCE OUT_PREFIX SIZE... [--maskable SIZE...] [--ico SIZE...]:
// draws the icon source as OUT_PREFIX-SIZE.png for each size (RGBA) and
// OUT_PREFIX.svg; with --maskable also OUT_PREFIX-maskable-SIZE.png of the
// sizes after it (an installed web app's icon, which the system may cut to
// any shape); with --ico OUT_PREFIX.ico of the sizes after it (a web page's
// icon). Any error in
// the source is printed with its line and fails the build.
#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ico_file.h"
#include "icon_source.h"

namespace {

// draw_icon packs a pixel as 0xAARRGGBB, while PNG_FORMAT_RGBA wants the bytes R, G, B, A in
// memory. Shifting instead of copying the words makes the result the same on any byte order:
// 0x80FF0000 becomes FF 00 00 80.
std::vector<png_byte> rgba_bytes(const std::vector<std::uint32_t>& argb) {
  std::vector<png_byte> bytes(argb.size() * 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    bytes[4 * i] = static_cast<png_byte>(argb[i] >> 16);
    bytes[4 * i + 1] = static_cast<png_byte>(argb[i] >> 8);
    bytes[4 * i + 2] = static_cast<png_byte>(argb[i]);
    bytes[4 * i + 3] = static_cast<png_byte>(argb[i] >> 24);
  }
  return bytes;
}

// libpng's simplified interface needs the structure zeroed and its version set before the first
// call. Both writers start from this, so their images have the same format, and both must call
// png_image_free afterwards.
png_image rgba_image(int side) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

bool write_rgba_png(const std::string& file, const std::vector<std::uint32_t>& argb, int side) {
  const std::vector<png_byte> bytes = rgba_bytes(argb);
  png_image image = rgba_image(side);
  // A row stride of 0 means tightly packed rows of side * 4 bytes, which is how rgba_bytes lays
  // them out. The colour map is null because RGBA has none.
  const int ok = png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}

// The PNG file's bytes, or none when libpng fails.
std::vector<std::uint8_t> rgba_png(const std::vector<std::uint32_t>& argb, int side) {
  const std::vector<png_byte> bytes = rgba_bytes(argb);
  png_image image = rgba_image(side);
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> png;
  // The first pass only measures the PNG and puts its length in size; the second writes into a
  // buffer of that length.
  if (png_image_write_get_memory_size(image, size, 0, bytes.data(), 0, nullptr)) {
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, bytes.data(), 0, nullptr))
      png.clear();
    // The second pass sets size to the bytes really written, so the buffer is cut to that. After a
    // failure size may still be nonzero, hence the test for empty, which keeps the "none" result.
    png.resize(png.empty() ? 0 : size);
  }
  png_image_free(&image);
  return png;
}

// A maskable icon is cut to a circle, a squircle or a rounded square: the
// picture keeps to the middle 70 % (inside the safe circle of 80 %) on an
// opaque square of the page's background.
constexpr std::uint32_t kMaskBackground = 0xff202020;

std::vector<std::uint32_t> maskable_icon(const parta::icongen::Icon& icon, int side) {
  const int inner = side * 7 / 10;
  const int at = (side - inner) / 2;
  const std::vector<std::uint32_t> argb = parta::icongen::draw_icon(icon, inner);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                                 kMaskBackground);
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y * inner + x)];
      const std::uint32_t a = p >> 24;
      std::uint32_t& o = out[static_cast<std::size_t>((y + at) * side + x + at)];
      std::uint32_t mixed = 0xff000000;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = ((p >> shift) & 0xff) * a + ((o >> shift) & 0xff) * (255 - a);
        mixed |= ((c + 127) / 255) << shift;
      }
      o = mixed;
    }
  return out;
}

// The number must fill the whole word: "16" passes, while "16px", "+16" and an empty word fail.
// The upper limit bounds the memory, since 4096 x 4096 pixels of 4 bytes already take 64 MiB in
// each buffer.
bool side_of(std::string_view word, int& side) {
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), side);
  return ec == std::errc() && ptr == word.data() + word.size() && side >= 1 && side <= 4096;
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
  bool ico = false, maskable = false;
  std::vector<parta::icongen::IcoImage> ico_images;
  for (int i = 3; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--ico" && !ico) {
      ico = true;
      continue;
    }
    if (word == "--maskable" && !ico && !maskable) {
      maskable = true;
      continue;
    }
    int side = 0;
    if (!side_of(word, side) || (ico && side > 256)) {
      std::fprintf(stderr, "icongen: not an icon size: %s\n", argv[i]);
      return 2;
    }
    const std::vector<std::uint32_t> argb = maskable && !ico
                                                ? maskable_icon(parsed.icon, side)
                                                : parta::icongen::draw_icon(parsed.icon, side);
    if (ico) {
      ico_images.push_back({side, rgba_png(argb, side)});
      if (!ico_images.back().png.empty()) continue;
      std::fprintf(stderr, "icongen: cannot make the %d pixel image\n", side);
      return 1;
    }
    const std::string file = prefix + (maskable ? "-maskable-" : "-") + std::string(word) + ".png";
    if (!write_rgba_png(file, argb, side)) {
      std::fprintf(stderr, "icongen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  if (ico) {
    const std::vector<std::uint8_t> bytes = parta::icongen::ico_file(ico_images);
    std::ofstream out(prefix + ".ico", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !out.flush()) {
      std::fprintf(stderr, "icongen: cannot write %s.ico\n", prefix.c_str());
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
