// write_png of a build without libpng: no PNG file can be written.
#include "parta/frame.h"

namespace parta {

bool write_png(const std::filesystem::path& file, const Picture& picture) {
  (void)file;
  (void)picture;
  return false;
}

}  // namespace parta
