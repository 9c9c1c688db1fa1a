/*
 * Reads several files of a folder as they stand together at one moment. read_under_shared_locks
 * opens and locks all of them before reading the first byte, and starts over with fresh
 * descriptors when a writer holds one.
 */
#include "shared_read.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace parta::starter {
namespace {

// Twenty tries with 50 ms after each make about a second before giving up.
constexpr int kAttempts = 20;
constexpr std::chrono::milliseconds kPause{50};

bool busy(int err) { return err == EAGAIN || err == EACCES || err == EWOULDBLOCK; }

// False only when a writer holds the file; a file system without locks
// reads as it is.
bool lock_for_reading(int fd) {
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  // Both kinds of lock are tried because Linux keeps fcntl and flock locks apart on local files.
  // l_len stays 0, so the lock reaches to the end of the file.
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0 && busy(errno)) return false;
#endif
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && busy(errno)) return false;
  return true;
}

bool read_all(int fd, std::vector<std::uint8_t>& out) {
  out.clear();
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.insert(out.end(), buf, buf + n);
  }
}

}  // namespace

std::optional<std::vector<std::vector<std::uint8_t>>> read_under_shared_locks(
    const SafeDir& dir, const std::vector<std::string>& names) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::vector<int> fds;
    bool all = true, opened = true;
    for (const std::string& name : names) {
      const int fd = dir.open_file(name);
      if (fd < 0) {
        // A file that does not open ends the call without another try; only a busy or unreadable
        // one is worth waiting for.
        opened = false;
        break;
      }
      fds.push_back(fd);
      if (!lock_for_reading(fd)) {
        all = false;
        break;
      }
    }
    std::optional<std::vector<std::vector<std::uint8_t>>> got;
    if (opened && all) {
      got.emplace(names.size());
      for (std::size_t i = 0; i < fds.size(); ++i)
        if (!read_all(fds[i], (*got)[i])) got.reset();
    }
    for (const int fd : fds) ::close(fd);  // the locks go with them
    if (!opened) return std::nullopt;
    if (got) return got;
    std::this_thread::sleep_for(kPause);
  }
  return std::nullopt;
}

}  // namespace parta::starter
