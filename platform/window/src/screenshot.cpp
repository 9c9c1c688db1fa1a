/*
 * Scales a picture to the screenshot size with a temporary Scaler, names the file after the local
 * time and writes it as a PNG.
 */
#include "screenshot.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "scaler.h"

namespace parta::window {

namespace fs = std::filesystem;

Picture screenshot_picture(const Picture& picture) {
  Scaler scaler;
  scaler.resize(picture.width, picture.height, kScreenshotW, kScreenshotH);
  Picture shot;
  shot.width = kScreenshotW;
  shot.height = kScreenshotH;
  // At 640 x 400 the columns map one to one and only the rows are blended: output row 1 takes 80 *
  // 256 / 400 = 51 parts of 256 from picture row 0, the rest from row 1.
  scaler.paint(picture, Box{0, 0, picture.width, picture.height}, shot.rgb);
  return shot;
}

std::string screenshot_name(const std::tm& t, int millis) {
  char name[64];
  std::snprintf(name, sizeof name, "parta-%04d%02d%02d-%02d%02d%02d-%03d.png", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, millis % 1000);
  return name;
}

std::optional<fs::path> save_screenshot(const Picture& picture, const fs::path& dir) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  std::error_code ec;
  // The error code keeps this from throwing; the result of write_png alone decides between success
  // and nullopt.
  fs::create_directories(dir, ec);
  const fs::path file = dir / screenshot_name(local, static_cast<int>(millis));
  if (!write_png(file, screenshot_picture(picture))) return std::nullopt;
  return file;
}

}  // namespace parta::window
