// F12 screenshots: PNG files in the user's data directory.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "parta/frame.h"

namespace parta::window {

// "parta-YYYYMMDD-HHMMSS-mmm.png" for a local time and its milliseconds.
std::string screenshot_name(const std::tm& local, int millis);

// Writes the picture under a fresh name into dir (made when missing); the
// file, or nullopt on failure.
std::optional<std::filesystem::path> save_screenshot(const Picture& picture,
                                                     const std::filesystem::path& dir);

}  // namespace parta::window
