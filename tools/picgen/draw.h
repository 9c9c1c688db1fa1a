// Drawing a picture of the source with the platform's graphics operations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "parta/frame.h"
#include "picture_source.h"

namespace parta::picgen {

struct DrawnPicture {
  Frame frame;                      // the screen it was drawn on
  std::vector<std::uint8_t> bytes;  // that screen's memory: the picture file
};

// Draws the picture on a fresh 320 x 200 four-colour screen (mode 1) of a
// headless run; work_dir serves as its drive C.
DrawnPicture draw_picture(const PictureSource& picture, const std::filesystem::path& work_dir);

}  // namespace parta::picgen
