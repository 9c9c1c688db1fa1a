// F12 screenshots: PNG files in the user's data directory.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "parta/frame.h"

namespace parta::window {

// Screenshots have the window's 4:3 proportions, so a circle stays round.
inline constexpr int kScreenshotW = 640, kScreenshotH = 480;

// The window's picture (640 x 400) as the screenshot shows it, scaled as the
// window scales it.
Picture screenshot_picture(const Picture& picture);

// "parta-YYYYMMDD-HHMMSS-mmm.png" for a local time and its milliseconds.
std::string screenshot_name(const std::tm& local, int millis);

// Writes the picture's screenshot under a fresh name into dir (made when missing); the
// file, or nullopt on failure.
std::optional<std::filesystem::path> save_screenshot(const Picture& picture,
                                                     const std::filesystem::path& dir);

}  // namespace parta::window
