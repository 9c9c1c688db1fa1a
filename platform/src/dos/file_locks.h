// Kernel file locks on open descriptors, and the staging files of whole-file
// saves (dos_file.cpp).
//
// Locks are Linux open-file-description locks (F_OFD_SETLK) over the whole
// file: they belong to one open file, not to the process, so two files opened
// by one program conflict like two programs do, closing another descriptor of
// the same file keeps them, and the kernel drops them when the process dies
// (also on NFSv4). Where the host has none, flock stands in.
//
// Staging files are NAME.parta-new-XXXXXX beside the file they will become,
// the X six letters or digits. A staging file is write-locked by its writer
// while it is open, so a staging file that nobody holds a lock on is a
// leftover of a writer that died (kill -9, a power cut); where the file
// system has no locks, one older than the run's start is.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace parta::file_locks {

enum class LockResult {
  kLocked,
  kInUse,        // another open file holds a conflicting lock
  kUnsupported,  // the file system has no locks (ENOLCK, EINVAL, ENOTSUP...)
};

// Tries once, without waiting; exclusive needs fd open for writing, shared
// for reading. A lock already held through fd is changed to the new kind.
LockResult lock(int fd, bool exclusive);
// The same for a directory opened read-only (flock, which directories take).
LockResult lock_directory(int fd);
// True when some other open file holds any lock on fd's file (false too when
// the file system cannot tell).
bool locked_by_other(int fd, bool& supported);

// ".parta-new-" and six letters or digits after a name of at least one byte.
bool is_staging_name(std::string_view file_name);
// target + ".parta-new-XXXXXX" for a fresh random XXXXXX.
std::string staging_name_for(const std::filesystem::path& target);

// Removes the staging leftovers of dead writers in dir (not below it): only
// regular files whose name matches exactly, not locked by any open file, or
// when locks are not to be had, last changed before run_start. Returns how
// many went.
int sweep_leftovers(const std::filesystem::path& dir, std::time_t run_start);

}  // namespace parta::file_locks
