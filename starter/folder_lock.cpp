#include "folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// An open-file-description lock: per open file, not per process (so a
// second open in this process conflicts too), and gone with the process.
// Where the kernel has none, flock() does the same.
enum class Try { Taken, Busy, NoLocks };

Try lock_whole_file(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return Try::Taken;
  if (errno == EAGAIN || errno == EACCES) return Try::Busy;
  if (errno != EINVAL) return Try::NoLocks;
#endif
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Try::Taken;
  if (errno == EWOULDBLOCK) return Try::Busy;
  return Try::NoLocks;
}

// The lock file's first line, read without following a link or waiting on
// a FIFO, at most a line's worth.
std::string read_line(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat st {};
  char buffer[256];
  ssize_t got = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::pread(fd, buffer, sizeof buffer, 0);
  ::close(fd);
  std::string line(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
  return line.substr(0, line.find('\n'));
}

std::string start_line() {
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr)
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  char host[256] = "";
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(when) + " " + host + " pid " + std::to_string(::getpid()) + "\n";
}

}  // namespace

FolderLock::FolderLock(const fs::path& dir, bool note) : file_(dir / kLockFileName) {
  fs::create_directory(dir);  // its parent must be there: nothing is made above it
  // Never through a symbolic link: the start line would overwrite its target.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd_ < 0 && errno == ELOOP)
    throw fs::filesystem_error("the lock file is a symbolic link; nothing is opened through it",
                               file_, std::error_code(ELOOP, std::generic_category()));
  if (fd_ < 0)
    throw fs::filesystem_error("cannot open the lock file", file_,
                               std::error_code(errno, std::generic_category()));
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw fs::filesystem_error("the lock file is not a regular file", file_,
                               std::error_code(EINVAL, std::generic_category()));
  }
  switch (lock_whole_file(fd_)) {
    case Try::Taken: {
      state_ = State::Held;
      if (!note) break;
      const std::string line = start_line();
      if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, line.data(), line.size(), 0) < 0) {
        // The note is for the teacher only; the lock holds without it.
      }
      break;
    }
    case Try::Busy:
      state_ = State::InUse;
      holder_ = read_line(file_);
      ::close(fd_);
      fd_ = -1;
      break;
    case Try::NoLocks:
      state_ = State::Unlocked;
      break;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // the kernel lets the lock go with the file
}

std::string last_start(const fs::path& dir) { return read_line(dir / kLockFileName); }

}  // namespace parta::starter
