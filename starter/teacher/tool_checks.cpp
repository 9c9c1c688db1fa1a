// The checks every teacher tool makes before it reads or writes: the data
// folder is there (a share that is not mounted is no empty class), and a
// destination is the teacher's own folder, outside the pupils' reach.
#include <sys/stat.h>

#include "tools.h"

namespace parta::starter {

namespace fs = std::filesystem;

std::optional<SafeDir> open_pupils(const ClassContext& c, const char* tool) {
  const fs::path pupils = c.data_dir / "pupils";
  std::error_code ec;
  const fs::path missing = fs::is_directory(c.data_dir, ec) ? pupils : c.data_dir;
  if (auto dir = SafeDir::open_trusted(pupils)) return dir;
  std::fprintf(c.err, "parta: %s: папка данных не найдена: %s — подключён ли общий диск?\n", tool,
               missing.c_str());
  return std::nullopt;
}

namespace {

// dest is data or below it, by their real paths (dest need not exist yet).
bool inside(const fs::path& dest, const fs::path& data) {
  std::error_code ec;
  const fs::path d = fs::weakly_canonical(dest, ec);
  if (ec) return false;
  const fs::path root = fs::weakly_canonical(data, ec);
  if (ec) return false;
  auto r = root.begin();
  auto p = d.begin();
  for (; r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing "" of a path ending in a separator
    if (p == d.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

std::optional<SafeDir> open_destination(const ClassContext& c, const fs::path& dest,
                                        const char* tool) {
  if (inside(dest, c.data_dir)) {
    std::fprintf(c.err,
                 "parta: %s: %s лежит в папке данных %s; выберите папку вне её, иначе работы "
                 "попадут на диски учеников\n",
                 tool, dest.c_str(), c.data_dir.c_str());
    return std::nullopt;
  }
  std::error_code ec;
  const bool made = !fs::exists(fs::symlink_status(dest, ec)) && fs::create_directories(dest, ec);
  auto dir = SafeDir::open_trusted(dest);
  if (!dir) {
    std::fprintf(c.err, "parta: %s: папка %s не создаётся и не открывается\n", tool, dest.c_str());
    return std::nullopt;
  }
  if (!made) {
    if (const auto link = link_below(*dir)) {
      std::fprintf(c.err,
                   "parta: %s: в %s есть символическая ссылка %s; выберите новую папку или "
                   "уберите ссылку\n",
                   tool, dest.c_str(), link->c_str());
      return std::nullopt;
    }
  }
  return dir;
}

void say_links(const ClassContext& c, const char* tool, const std::vector<fs::path>& links) {
  for (const fs::path& l : links)
    std::fprintf(c.err, "parta: %s: пропущена символическая ссылка: %s\n", tool, l.c_str());
}

}  // namespace parta::starter
