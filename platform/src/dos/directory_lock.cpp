// dos::DirectoryLock: flock on the directory's own descriptor, so no lock
// file is left among the program's files.
#include <fcntl.h>
#include <unistd.h>

#include "dos/dos_path.h"
#include "dos/file_locks.h"
#include "dos/unique_fd.h"
#include "machine/machine.h"
#include "parta/dos.h"

namespace parta::dos {

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

int DirectoryLock::Lock(Cp866View dos_dir) {
  if (fd_ >= 0) return 0;
  dos_path::Resolved resolved;
  if (const int err = dos_path::resolve_dir(current_machine().dos, dos_dir.bytes(), resolved))
    return err;
  UniqueFd fd(::open(resolved.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return 3;
  const file_locks::LockResult result = file_locks::lock_directory(fd.get());
  if (result == file_locks::LockResult::kInUse) return kSharingViolation;
  fd_ = fd.release();  // closed by the destructor
  return 0;
}

}  // namespace parta::dos
