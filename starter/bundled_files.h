// Files the lessons ship for the first start (sample card files, the logic
// trainer's pictures), made at build time and built into the launcher.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace parta::starter {

struct BundledFile {
  std::string_view lesson;  // the lesson whose directory receives it
  std::string_view name;    // DOS file name
  std::span<const std::uint8_t> bytes;
};

std::span<const BundledFile> bundled_lesson_files();

}  // namespace parta::starter
