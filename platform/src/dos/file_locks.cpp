/*
 * Takes and tests whole-file locks without waiting, and relies on them to tell a staging file in
 * use from a leftover. The sweep filters a directory by name pattern, opens each match, asks
 * whether another open file holds a lock on it, and unlinks those that pass. It takes no lock
 * itself, so it depends on writers holding theirs for as long as the staging file is open.
 */
#include "dos/file_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "dos/unique_fd.h"

namespace parta::file_locks {
namespace {

constexpr std::string_view kStagingMark = ".parta-new-";
constexpr std::size_t kStagingLetters = 6;
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_letter_or_digit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

LockResult from_errno(int err) {
  // A conflict may come back as EAGAIN or EACCES, so both count as in use; any other error lands
  // in kUnsupported.
  return err == EAGAIN || err == EACCES || err == EWOULDBLOCK ? LockResult::kInUse
                                                              : LockResult::kUnsupported;
}

}  // namespace

LockResult lock(int fd, bool exclusive) {
#if defined(F_OFD_SETLK)
  // Zeroed l_start and l_len cover the file from its first byte to its end, however far it grows;
  // l_pid must be 0 for this kind of lock.
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return LockResult::kLocked;
    if (errno != EINTR) return from_errno(errno);
  }
#else
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return LockResult::kLocked;
    if (errno != EINTR) return from_errno(errno);
  }
#endif
}

LockResult lock_directory(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::kLocked;
    if (errno != EINTR) return from_errno(errno);
  }
}

bool locked_by_other(int fd, bool& supported) {
  supported = true;
#if defined(F_OFD_GETLK)
  struct flock fl {};
  // Probing as a writer makes shared locks conflict too. Locks held through fd itself do not
  // count.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
    supported = false;
    return false;
  }
  return fl.l_type != F_UNLCK;
#else
  // A shared lock we can take (and drop again) means no writer holds one.
  if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  if (errno == EWOULDBLOCK) return true;
  supported = false;
  return false;
#endif
}

bool is_staging_name(std::string_view name) {
  const std::size_t tail = kStagingMark.size() + kStagingLetters;
  // The tail is 11 + 6 = 17 bytes, so a bare 17-byte tail is refused and "x.parta-new-AbC123", at
  // 18, passes.
  if (name.size() <= tail) return false;
  const std::string_view end = name.substr(name.size() - tail);
  if (!end.starts_with(kStagingMark)) return false;
  for (char c : end.substr(kStagingMark.size()))
    if (!is_letter_or_digit(c)) return false;
  return true;
}

std::string staging_name_for(const std::filesystem::path& target) {
  // One generator per thread needs no mutex. Nothing here checks that the name is free.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string name = target.string();
  name += kStagingMark;
  for (std::size_t i = 0; i < kStagingLetters; ++i) name += kLetters[pick(random)];
  return name;
}

int sweep_leftovers(const std::filesystem::path& dir, std::time_t run_start) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return 0;
  int removed = 0;
  for (const auto& entry : it) {
    const std::filesystem::path path = entry.path();
    if (!is_staging_name(path.filename().string())) continue;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO with a matching name from
    // hanging the open.
    const dos::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) continue;
    const int fd = file.get();
    struct stat st {};
    bool supported = true;
    bool dead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !locked_by_other(fd, supported);
    // Strictly older: a file changed in the same second as the run's start stays.
    if (dead && !supported) dead = st.st_mtime < run_start;
    // The name must still be the file looked at: a writer may have renamed
    // its staging file into place and another one taken the name since.
    struct stat now {};
    if (dead && ::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino && ::unlink(path.c_str()) == 0)
      ++removed;
  }
  return removed;
}

}  // namespace parta::file_locks
