/*
 * Reads, lists and writes files below one open folder, taking each step by name relative to a
 * descriptor. open_trusted turns a path into the first SafeDir; from there sub, sub_made and
 * open_file go one plain name at a time and refuse symbolic links. A SafeDir owns its descriptor
 * and closes it when destroyed, so a move hands it over and leaves -1 behind. New files come from
 * write_new, and replace adds a temporary name and a rename to it.
 */
#include "safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

SafeDir::Kind kind_of(mode_t m) {
  if (S_ISLNK(m)) return SafeDir::Kind::Link;
  if (S_ISDIR(m)) return SafeDir::Kind::Dir;
  if (S_ISREG(m)) return SafeDir::Kind::File;
  return SafeDir::Kind::Other;
}

SafeDir::Entry entry_of(const std::string& name, const struct stat& st) {
  return {name, kind_of(st.st_mode), static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// A plain name of this folder: no separator, not . or .. .
bool plain(const std::string& name) {
  // A slash would let one name walk through several folders, while O_NOFOLLOW guards only the last
  // part of a path.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// What a tool makes in a pupil's folder becomes the pupil's: their owner
// where this process may give it (root), their group where it may, and
// their folder's mode.
void give_to(int fd, const Owner* owner, bool dir) {
  if (owner == nullptr) return;
  // An id of -1 leaves the owner unchanged, so without root only the group is asked for.
  const uid_t uid = ::geteuid() == 0 ? owner->uid : static_cast<uid_t>(-1);
  if (::fchown(fd, uid, owner->gid) != 0) {
    // Not a member of the group: the file keeps the folder's group by the
    // setgid bit, or the teacher's.
  }
  // Set after fchown, because a change of owner or group can clear the setgid bit. A file takes
  // only read and write bits: a folder mode of 02775 gives 0664.
  const mode_t mode = dir ? owner->mode : static_cast<mode_t>(owner->mode & 0666);
  if (::fchmod(fd, mode) != 0) {
    // A file system without modes keeps its own.
  }
}

bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write() may take only part of the bytes, so the next call goes on from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<SafeDir> SafeDir::open_trusted(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return SafeDir(fd, path);
}

SafeDir::SafeDir(SafeDir&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

SafeDir& SafeDir::operator=(SafeDir&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

SafeDir::~SafeDir() {
  if (fd_ >= 0) ::close(fd_);
}

SafeDir::Entry SafeDir::stat(const std::string& name) const {
  struct stat st {};
  // Any failure counts as Missing, so a name that cannot be looked up reads the same as one that
  // is not there.
  if (!plain(name) || ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return {name, Kind::Missing, 0, 0, 0};
  return entry_of(name, st);
}

SafeDir::Entry SafeDir::self() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return {".", Kind::Missing, 0, 0, 0};
  return entry_of(".", st);
}

std::vector<SafeDir::Entry> SafeDir::list() const {
  std::vector<Entry> out;
  // Opened anew because closedir closes the descriptor it was given, and fd_ must stay open for
  // later calls.
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    ::close(fd);
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // An entry deleted since readdir returned it fails here and is left out.
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      out.push_back(entry_of(name, st));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

std::optional<SafeDir> SafeDir::sub(const std::string& name) const {
  if (!plain(name)) return std::nullopt;
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return SafeDir(fd, path_ / name);
}

std::optional<SafeDir> SafeDir::sub_made(const std::string& name, const Owner* owner) const {
  if (!plain(name)) return std::nullopt;
  // On an existing name mkdirat fails and sub() decides whether it is a usable folder. Only a
  // folder made here goes to owner; an existing one keeps its owner and mode.
  const bool made = ::mkdirat(fd_, name.c_str(), 0777) == 0;
  auto dir = sub(name);
  if (dir && made) give_to(dir->fd_, owner, true);
  return dir;
}

int SafeDir::open_file(const std::string& name) const {
  if (!plain(name)) return -1;
  // O_NONBLOCK: a FIFO planted in a pupil's folder must not hang the tool.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // Checked on the open descriptor, so the answer concerns the very file that will be read, even
  // if the name is replaced meanwhile.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::optional<std::vector<std::uint8_t>> SafeDir::read(const std::string& name) const {
  const int fd = open_file(name);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return out;
}

bool SafeDir::write_new(const std::string& name, const std::vector<std::uint8_t>& bytes,
                        mode_t mode, const Owner* owner) const {
  if (!plain(name)) return false;
  // O_EXCL fails on an existing name, even a link, so the unlink below is reached only when this
  // call made a file.
  const int fd =
      ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  give_to(fd, owner, false);
  const bool written = write_all(fd, bytes);
  // close() can report a write error that write() did not. It stands first so that the descriptor
  // is closed even after a failed write.
  const bool ok = ::close(fd) == 0 && written;
  if (!ok) ::unlinkat(fd_, name.c_str(), 0);
  return ok;
}

bool SafeDir::replace(const std::string& name, const std::vector<std::uint8_t>& bytes,
                      const Owner* owner) const {
  const std::string temp = name + ".new";
  ::unlinkat(fd_, temp.c_str(), 0);  // a link there goes, its target stays
  // The rename comes last, so until the new bytes are fully written name keeps its old content.
  if (!write_new(temp, bytes, 0666, owner)) return false;
  if (::renameat(fd_, temp.c_str(), fd_, name.c_str()) != 0) {
    ::unlinkat(fd_, temp.c_str(), 0);
    return false;
  }
  return true;
}

std::optional<fs::path> link_below(const SafeDir& dir) {
  // Goes depth first in name order, searching each folder to its end before its next neighbour.
  for (const SafeDir::Entry& e : dir.list()) {
    if (e.kind == SafeDir::Kind::Link) return dir.path() / e.name;
    if (e.kind != SafeDir::Kind::Dir) continue;
    const auto sub = dir.sub(e.name);
    if (!sub) return dir.path() / e.name;  // replaced by a link meanwhile
    if (auto found = link_below(*sub)) return found;
  }
  return std::nullopt;
}

}  // namespace parta::starter
