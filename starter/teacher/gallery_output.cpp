/*
 * Puts the gallery's results on disk and shares its work among processes. The two staged writers
 * pass staged a lambda that fills a file of the given name and says whether it succeeded; staged
 * owns the temporary file, the optional fsync, the rename and the clean-up. Writes made with
 * Sync::kLater rely on a later sync_disk_of to reach the disk. Apart from these, content_key turns
 * input bytes into a name, and run_in_workers forks, waits, and does in this process what no child
 * took.
 */
#include "gallery_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<png.h>)
#include <png.h>
#define PARTA_INDEXED_PNG 1
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// A fresh file beside file, made by write (given the file's name), synced
// and renamed over file.
bool staged(const fs::path& file, Sync sync, const std::function<bool(const std::string&)>& write) {
  // mkstemp overwrites the six X's in place, so temp holds the real name afterwards. The name
  // begins with file's own path, which keeps both in one directory: rename cannot cross file
  // systems.
  std::string temp = file.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  // write opens the file again by name; fd just holds the file mkstemp made and carries the
  // fchmod.
  bool ok = write(temp);
  if (ok && sync == Sync::kNow) {
    // write went through its own descriptor: sync the file's data here.
    const int again = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ok = again >= 0 && ::fsync(again) == 0;
    if (again >= 0) ::close(again);
  }
  ::close(fd);
  // After a rename the temporary name is gone. A failed write, sync or rename falls through to the
  // unlink, and file keeps its old content.
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

#if PARTA_INDEXED_PNG
// False when the picture has more than 256 colours (or the write fails).
bool write_indexed_png(const std::string& file, const Picture& picture) {
  const auto count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  // rgb may hold more than width * height pixels, the rest is ignored; fewer would be read past
  // the end below.
  if (picture.width <= 0 || picture.height <= 0 || picture.rgb.size() < count) return false;
  std::vector<std::uint32_t> colours;
  std::vector<png_byte> indexes(count);
  std::uint32_t last = 0;
  png_byte last_index = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = picture.rgb[i] & 0xFFFFFF;
    // A run of one colour skips the search. The test for i == 0 is needed because last starts as
    // 0, which is also black: a black first pixel would otherwise get index 0 without a palette
    // entry.
    if (i == 0 || c != last) {
      const auto at = std::find(colours.begin(), colours.end(), c);
      if (at == colours.end()) {
        // The 257th colour ends the attempt, so an index fits in a png_byte (0 to 255).
        if (colours.size() == 256) return false;
        colours.push_back(c);
      }
      last = c;
      last_index =
          static_cast<png_byte>(std::find(colours.begin(), colours.end(), c) - colours.begin());
    }
    indexes[i] = last_index;
  }
  std::vector<png_byte> map;
  for (const std::uint32_t c : colours)
    map.insert(map.end(), {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                           static_cast<png_byte>(c)});
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colours.size());
  // A row stride of 0 lets libpng work it out from the width, here one byte a pixel with no
  // padding, as indexes is laid out.
  const int ok = png_image_write_to_file(&image, file.c_str(), 0, indexes.data(), 0, map.data());
  png_image_free(&image);
  return ok != 0;
}
#endif

std::uint64_t fnv1a(std::uint64_t h, const std::vector<std::uint8_t>& bytes) {
  // FNV-1a: xor first, then multiply modulo 2^64. h comes in from the caller so that sums can be
  // chained over several byte strings.
  for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

}  // namespace

bool write_staged(const fs::path& file, std::string_view bytes, Sync sync) {
  return staged(file, sync, [&](const std::string& temp) {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that it runs even after a short fwrite; buffered bytes may fail to
    // reach the file only at this point.
    return (std::fclose(f) == 0) && written;
  });
}

bool write_png_staged(const fs::path& file, const Picture& picture, Sync sync) {
  return staged(file, sync, [&](const std::string& temp) {
#if PARTA_INDEXED_PNG
    // False covers both too many colours and a failed write; either way the RGB writer gets the
    // same temporary name.
    if (write_indexed_png(temp, picture)) return true;
#endif
    return write_png(temp, picture);
  });
}

bool sync_disk_of(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // syncfs flushes the whole file system that holds dir, so its cost depends on other writers too.
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

std::string bytes_or_empty(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string content_key(std::string_view kind,
                        const std::vector<std::vector<std::uint8_t>>& parts) {
  // a starts from the usual FNV offset basis, b from the same number with its 32-bit halves
  // swapped.
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull, size = 0;
  const std::vector<std::uint8_t> name(kind.begin(), kind.end());
  a = fnv1a(a, name), b = fnv1a(b, name);
  for (const auto& part : parts) {
    // The length first, so that no two splits of the same bytes meet.
    const std::vector<std::uint8_t> length{
        static_cast<std::uint8_t>(part.size()), static_cast<std::uint8_t>(part.size() >> 8),
        static_cast<std::uint8_t>(part.size() >> 16), static_cast<std::uint8_t>(part.size() >> 24)};
    a = fnv1a(fnv1a(a, length), part);
    b = fnv1a(fnv1a(b, length), part);
    size += part.size();
  }
  char key[64];
  // At most 16 + 16 + 1 + 16 characters and the final zero, 50 in all, fit in key. Parts of 10 and
  // 16 bytes end the key in "-1a" (26).
  std::snprintf(key, sizeof key, "%016llx%016llx-%llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b), static_cast<unsigned long long>(size));
  return key;
}

// What body changes in memory is lost when it runs in a child, so its results have to leave by
// files or the like.
bool run_in_workers(int count, const std::function<void(int worker)>& body) {
  std::vector<pid_t> started;
  if (count > 1) {
    std::fflush(nullptr);  // no buffered output is written twice
    for (int w = 0; w < count; ++w) {
      const pid_t pid = ::fork();
      // A failed fork is no error: if the third of four fails, started holds two and workers 2 and
      // 3 run in this process below.
      if (pid < 0) break;
      if (pid == 0) {
        body(w);
        // _exit skips the stdio flush of a normal exit, so the child's output is flushed by hand.
        std::fflush(nullptr);
        ::_exit(0);
      }
      started.push_back(pid);
    }
  }
  bool ok = true;
  for (const pid_t pid : started) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // ok is tested inside the loop without leaving it: the remaining children are still waited for
    // after a failure.
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // started.size() is the first worker without a process. With a count of 0 or less, body(0) still
  // runs once.
  for (int w = static_cast<int>(started.size()); w < std::max(count, 1); ++w) body(w);
  return ok;
}

}  // namespace parta::starter
