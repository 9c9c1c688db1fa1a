// Drives, directories, files and program exit, as the programs see them.
// DOS names ("C:\LESSONS\CUSPR.DAT", "cuspr.dat", "..\x") resolve
// case-insensitively inside the host directory their drive is mapped to; no
// name can reach outside it. New files are created with upper-case names.
// Every failing call returns the DOS error number (2 file not found, 3 path
// not found, 4 too many open files, 5 access denied, 6 invalid handle,
// 15 invalid drive, 32 sharing violation, 80 file exists) or the run-time
// I/O code (100 short read, 101 short write, 103 file not open); 0 is success.
//
// A file made by Create, new or over an old one, appears under its name only
// when it is complete: at its close, or at a commit, after no failed step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "parta/cp866.h"

namespace parta::dos {

int ChDir(Cp866View path);
int GetDisk();  // 0 = A
void SetDisk(int drive);
Cp866Text GetDir();  // current drive and directory, e.g. "C:\LESSONS"

[[noreturn]] void ExitProgram(int code);

// The checked I/O stop: writes "Runtime error N at PLACE." and ends with code N.
[[noreturn]] void RunError(int code, Cp866View place);
inline void Check(int code, Cp866View place) {
  if (code != 0) RunError(code, place);
}
// Ends the program with code after it has written its own stop message;
// line is the message's one line the launcher shows before the menu comes
// back, as it does for RunError's.
[[noreturn]] void StopProgram(int code, Cp866View line);

// Emulated conventional memory below 0000:1000 (interrupt vectors, BIOS and
// DOS data areas, inter-program communication area).
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);

enum class Access { Read, Write, ReadWrite };

constexpr int kSharingViolation = 32;  // a lock held through another open file
constexpr int kFileExists = 80;

enum class LockKind { Shared, Exclusive };

class File {
 public:
  File();
  ~File();  // closes an open file
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  [[nodiscard]] int Open(Cp866View dos_name, Access access);  // an existing file
  [[nodiscard]] int Create(Cp866View dos_name);               // new or truncated, read and write
  // A new file made under its name at once, for files kept open and written
  // in place; 80 when the name is taken. Read and write.
  [[nodiscard]] int CreateNew(Cp866View dos_name);
  [[nodiscard]] int Close();
  [[nodiscard]] int Seek(std::int64_t position);
  [[nodiscard]] int Size(std::int64_t& size) const;
  // Reads up to n bytes; got tells how many came. A read past the end is no error.
  [[nodiscard]] int Read(void* buffer, std::size_t n, std::size_t& got);
  // Writes n bytes; a short write returns 101.
  [[nodiscard]] int Write(const void* buffer, std::size_t n);
  // Data and length to disk, and the directory entry of a file this handle
  // created; the file stays open.
  [[nodiscard]] int Commit();
  // Cuts the file (or lengthens it with zeros) to size bytes; the position stays.
  [[nodiscard]] int Truncate(std::int64_t size);
  // A lock on the whole file that the host drops when the program ends, however
  // it ends: shared (a file open for reading) or exclusive (open for writing).
  // 32 when another open file, of this program or another, holds a lock that
  // conflicts; a held lock changes kind. Where the file system has no locks
  // the host says so once on stderr and the file is used unlocked (0).
  [[nodiscard]] int Lock(LockKind kind);
  bool IsOpen() const;
  const Cp866Text& Name() const;  // as passed to Open or Create

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// An exclusive lock on a directory itself (no file is made in it), for a
// step over several files that must not meet the same step of another
// program, such as making files that are not there yet. The host drops it
// at the object's end and when the program ends however it ends.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // 0 when held, or when the file system has no locks on directories (the
  // step then goes on unlocked); 32 when another program, or another
  // DirectoryLock of this one, holds it; otherwise the DOS error of the name.
  [[nodiscard]] int Lock(Cp866View dos_dir);

 private:
  int fd_ = -1;
};

// Host sync calls Commit has made in this process (for measurements): files
// synced, and directories synced for the new files in them.
struct SyncCounts {
  long files = 0;
  long directories = 0;
};
SyncCounts HostSyncCounts();

int Erase(Cp866View dos_name);
bool Exists(Cp866View dos_name);

// Test hook: called before each file step; returning 0 lets it run, a DOS
// error number makes it fail with that code, kShortTransfer makes a read or
// write move only half of its bytes.
enum class FileOp { Open, Create, Seek, Read, Write, Close, Commit, Truncate };
constexpr int kShortTransfer = -1;
using FaultHook = std::function<int(FileOp)>;
void SetFaultHook(FaultHook hook);  // empty hook: no faults

// Test hook for Lock: 0 lets it run, kSharingViolation makes the file seem
// locked by another program, kNoLocks a file system without locks.
constexpr int kNoLocks = -2;
using LockFaultHook = std::function<int(LockKind)>;
void SetLockFaultHook(LockFaultHook hook);

}  // namespace parta::dos
