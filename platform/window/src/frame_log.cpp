#include "frame_log.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace parta::window {
namespace {

// Seconds since boot at which this process started (field 22 of
// /proc/self/stat, in clock ticks), or a negative number.
double process_start_since_boot() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t paren = stat.rfind(')');  // the command name may hold spaces
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22)
      return std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}

}  // namespace

void note_frame_shown() {
  static bool noted = false;
  if (noted) return;
  noted = true;
  const char* file = std::getenv("PARTA_FRAME_LOG");
  if (file == nullptr || *file == '\0') return;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double start = process_start_since_boot();
  if (start < 0) return;
  const double ms =
      (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - start) * 1000;
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "first-frame %.0f\n", ms);
    std::fclose(out);
  }
}

}  // namespace parta::window
