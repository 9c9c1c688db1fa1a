// libFuzzer target: a pupil's file as the gallery draws it. Byte 0 chooses
// a picture file (even) or a construction program (odd); whatever the rest,
// the drawing ends normally.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery_render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  static const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("parta-gallery-fuzz-" + std::to_string(::getpid()));
  if (data[0] % 2 == 0) {
    (void)parta::starter::painter_picture(bytes);
  } else {
    (void)parta::starter::geometry_view(bytes, work);
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
  }
  return 0;
}
