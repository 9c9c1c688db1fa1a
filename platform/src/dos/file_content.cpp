// Files whose content the host keeps elsewhere until a program needs it
// (parta/host.h).
#include <sys/stat.h>

#include "parta/host.h"

namespace parta {

bool content_elsewhere(const std::filesystem::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

bool need_content(Host& host, const std::filesystem::path& file) {
  if (!content_elsewhere(file)) return true;
  host.fetch_file(file);
  return !content_elsewhere(file);
}

}  // namespace parta
