// One suite per folder: a kernel lock on a lock file inside the folder, held
// for the session. The kernel drops it when the process ends in any way, so
// a crashed session never blocks the next start.
#pragma once

#include <filesystem>
#include <string>

namespace parta::starter {

// The launcher's exit code when its folder is in use by another session.
constexpr int kExitInUse = 3;

// The lock file inside a locked folder. It also holds, as one line of text,
// when and where the session that holds it started ("2026-12-26 08:15 pc12
// pid 4242"); `parta class list` reads it as the pupil's last start.
constexpr const char* kLockFileName = "parta.lock";

class FolderLock {
 public:
  enum class State {
    Held,      // this session holds it
    InUse,     // another session holds it; holder() says who
    Unlocked,  // the file system takes no locks: the session goes on without
  };

  // Takes the lock on dir (made when missing; its parent must be there)
  // without waiting. Throws std::filesystem_error when the lock file cannot
  // be opened, and when it is a symbolic link or not a regular file.
  // note: write the start line (a teacher tool taking the lock does not).
  explicit FolderLock(const std::filesystem::path& dir, bool note = true);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // What the lock file says of the session that holds it (may be empty).
  const std::string& holder() const { return holder_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::Unlocked;
  std::string holder_;
};

// The lock file's line of the last start, or empty when there is none.
std::string last_start(const std::filesystem::path& dir);

}  // namespace parta::starter
