// Files as DOS programs see them, on POSIX descriptors. Each handle keeps its
// file position itself and moves bytes with pread and pwrite through the
// machine's disk buffers (dos_buffers.h), so a Seek costs no host call and a
// read of cached bytes none either. Host failures are mapped to DOS error
// numbers. A file without any write permission bit counts
// as read-only (the DOS attribute), even for a user the host would let write;
// so does a directory for creating files in it.
//
// Creating a file over an existing one never destroys the old one: the new
// content goes to a staging file beside it (NAME.parta-new-XXXXXX, a name no
// DOS program can make), which takes the old one's place only when the file is
// closed (or committed) after no failed step: data synced, renamed, the
// directory synced. A failed step, or an end of the program before the close,
// leaves the old file as it was and removes the staging file. The program sees
// the same DOS results either way. Files opened for update are written in
// place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <utility>

#include "dos_buffers.h"
#include "dos_path.h"
#include "machine.h"
#include "parta/dos.h"

namespace parta {

namespace dos_detail {

struct FileHandle {
  int fd = -1;
  std::weak_ptr<OpenFileTable> table;
  // Valid while fd is open: the machine's buffers and this file's part of them.
  dos_buffers::DiskBuffers* buffers = nullptr;
  dos_buffers::BufferedFile* file = nullptr;
  // A file created over an existing one: fd is the staging file, which
  // replaces target unless a step failed.
  std::filesystem::path staging, target;
  bool failed = false;
};

}  // namespace dos_detail

struct OpenFileTable {
  std::set<dos_detail::FileHandle*> open;
  dos_buffers::DiskBuffers buffers;

  ~OpenFileTable() {
    for (auto* handle : open) {
      ::close(handle->fd);
      // The program ended before the close: the old file stays.
      if (!handle->staging.empty()) ::unlink(handle->staging.c_str());
      handle->staging.clear();
      handle->fd = -1;
      handle->buffers = nullptr;
      handle->file = nullptr;
    }
  }
};

int open_file_count(const OpenFileTable* table) {
  return table ? static_cast<int>(table->open.size()) : 0;
}

}  // namespace parta

namespace parta::dos {
namespace {

using dos_detail::FileHandle;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadError = 100;
constexpr int kWriteError = 101;
constexpr int kNotOpen = 103;

// A DOS program has 20 handles, five of them taken by the standard devices.
constexpr int kMaxOpenFiles = 15;

FaultHook& fault_hook() {
  static FaultHook hook;
  return hook;
}

int fault(FileOp op) {
  const FaultHook& hook = fault_hook();
  return hook ? hook(op) : 0;
}

// A hook's answer for a step that moves no bytes: only DOS codes count.
int fault_code(FileOp op) {
  const int code = fault(op);
  return code > 0 ? code : 0;
}

int open_error(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return kAccessDenied;
  }
}

bool read_only(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool regular_file(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::atomic<long> g_file_syncs{0};
std::atomic<long> g_directory_syncs{0};

// The directory entry of a new file reaches the disk with its directory.
// File systems that cannot sync a directory say so with EINVAL: no failure.
bool sync_directory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  ++g_directory_syncs;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// Enters fd in the machine's table and buffers; truncated: fd was opened with
// O_TRUNC. Fails (and closes fd) only when the host cannot fstat it.
int attach(FileHandle& handle, int fd, DosState& dos, bool truncated) {
  if (!dos.files) dos.files = std::make_shared<OpenFileTable>();
  dos_buffers::BufferedFile* file = dos.files->buffers.attach(fd, truncated);
  if (file == nullptr) {
    ::close(fd);
    return kAccessDenied;
  }
  handle.fd = fd;
  handle.table = dos.files;
  handle.buffers = &dos.files->buffers;
  handle.file = file;
  dos.files->open.insert(&handle);
  return 0;
}

// Puts a staging file in the place of the file it replaces: its data on
// disk, renamed over the old one, the directory synced. The staging file is
// the file from then on.
bool put_in_place(FileHandle& handle) {
  ++g_file_syncs;
  if (::fsync(handle.fd) != 0 || ::rename(handle.staging.c_str(), handle.target.c_str()) != 0)
    return false;
  handle.staging.clear();
  return sync_directory(handle.target.parent_path());
}

// Closes the descriptor and leaves the machine's table; 0 or the close's code.
// A staging file replaces its old file only when keep is set and no write
// failed; otherwise it goes. Only a failure to put it in place is reported:
// a failed write was reported by the write.
int release(FileHandle& handle, bool keep = false) {
  if (handle.fd < 0) return 0;
  bool staged_ok = true;
  if (!handle.staging.empty()) {
    if (keep && !handle.failed) staged_ok = put_in_place(handle);
    if (!handle.staging.empty()) ::unlink(handle.staging.c_str());
    handle.staging.clear();
  }
  handle.failed = false;
  const int rc = ::close(handle.fd);
  handle.fd = -1;
  if (auto table = handle.table.lock()) {
    table->open.erase(&handle);
    table->buffers.detach(handle.file);
  }
  handle.table.reset();
  handle.buffers = nullptr;
  handle.file = nullptr;
  if (!staged_ok && keep) return kWriteError;
  return rc == 0 ? 0 : kAccessDenied;
}

// The host may keep the drives elsewhere and write them back.
void files_changed() { current_machine().session.host().files_changed(); }

// A staging file beside target, with target's permissions; -1 when the host
// refuses one.
int open_staging(const std::filesystem::path& target, std::filesystem::path& staging) {
  std::string name = target.string() + ".parta-new-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  staging = name;
  return fd;
}

}  // namespace

struct File::Impl {
  FileHandle handle;
  Cp866Text name;
  Access access = Access::Read;
  std::filesystem::path host;
  std::int64_t position = 0;  // where the next Read or Write starts
  bool new_entry = false;     // made by Create, its directory not synced since
};

File::File() : impl_(std::make_unique<Impl>()) {}

File::~File() {
  if (impl_) release(impl_->handle);
}

File::File(File&& other) noexcept : impl_(std::move(other.impl_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (impl_) release(impl_->handle);
    impl_ = std::move(other.impl_);
  }
  return *this;
}

int File::Open(Cp866View dos_text, Access access) {
  const std::string_view dos_name = dos_text.bytes();
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& f = *impl_;
  release(f.handle);
  f.name = Cp866Text(dos_text);
  f.access = access;
  if (const int err = fault_code(FileOp::Open)) return err;

  DosState& dos = current_machine().dos;
  dos_path::Resolved resolved;
  if (const int err = dos_path::resolve_file(dos, dos_name, resolved)) return err;
  if (!resolved.exists) return kFileNotFound;
  if (!regular_file(resolved.host)) return kAccessDenied;
  if (access != Access::Read && read_only(resolved.host)) return kAccessDenied;
  if (dos.open_files() >= kMaxOpenFiles) return kTooManyOpenFiles;

  const int mode = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  const int fd = ::open(resolved.host.c_str(), mode | O_CLOEXEC);
  if (fd < 0) return open_error(errno);
  if (const int err = attach(f.handle, fd, dos, false)) return err;
  f.position = 0;
  f.host = std::move(resolved.host);
  return 0;
}

int File::Create(Cp866View dos_text) {
  const std::string_view dos_name = dos_text.bytes();
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& f = *impl_;
  release(f.handle);
  f.name = Cp866Text(dos_text);
  f.access = Access::ReadWrite;
  if (const int err = fault_code(FileOp::Create)) return err;

  DosState& dos = current_machine().dos;
  dos_path::Resolved resolved;
  if (const int err = dos_path::resolve_file(dos, dos_name, resolved)) return err;
  if (resolved.is_dir) return kAccessDenied;
  if (resolved.exists ? !regular_file(resolved.host) || read_only(resolved.host)
                      : read_only(resolved.host.parent_path()))
    return kAccessDenied;
  if (dos.open_files() >= kMaxOpenFiles) return kTooManyOpenFiles;

  std::filesystem::path staging;
  int fd = -1;
  if (resolved.exists) {
    fd = open_staging(resolved.host, staging);
    if (fd < 0) return open_error(errno);
  } else {
    // A new name must not turn out to be a link made since it was resolved.
    fd = ::open(resolved.host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return open_error(errno);
  }
  if (const int err = attach(f.handle, fd, dos, true)) {
    if (!staging.empty()) ::unlink(staging.c_str());
    return err;
  }
  f.handle.staging = std::move(staging);
  f.handle.target = resolved.host;
  f.handle.failed = false;
  f.position = 0;
  f.host = std::move(resolved.host);
  f.new_entry = !resolved.exists;
  return 0;
}

int File::Close() {
  if (!IsOpen()) return kNotOpen;
  const int err = fault_code(FileOp::Close);
  const int rc = release(impl_->handle, err == 0);  // let go even when the step fails
  if (impl_->access != Access::Read) files_changed();
  return err ? err : rc;
}

int File::Seek(std::int64_t position) {
  if (!IsOpen()) return kNotOpen;
  if (const int err = fault_code(FileOp::Seek)) return err;
  if (position < 0) return kAccessDenied;
  impl_->position = position;  // past the end too: reads there get nothing, writes grow the file
  return 0;
}

int File::Size(std::int64_t& size) const {
  if (!IsOpen()) return kNotOpen;
  size = impl_->handle.file->length;
  return 0;
}

int File::Read(void* buffer, std::size_t n, std::size_t& got) {
  got = 0;
  if (!IsOpen()) return kNotOpen;
  if (impl_->access == Access::Write) return kAccessDenied;
  const int hook = fault(FileOp::Read);
  if (hook > 0) return hook;
  const std::size_t want = hook == kShortTransfer ? n / 2 : n;
  Impl& f = *impl_;
  const bool ok =
      f.handle.buffers->read(*f.handle.file, f.handle.fd, f.position, buffer, want, got);
  f.position += static_cast<std::int64_t>(got);  // at the end, what came is the answer
  return ok ? 0 : kReadError;
}

int File::Write(const void* buffer, std::size_t n) {
  if (!IsOpen()) return kNotOpen;
  if (impl_->access == Access::Read) return kAccessDenied;
  Impl& f = *impl_;
  const int hook = fault(FileOp::Write);
  if (hook > 0) {
    f.handle.failed = true;
    return hook;
  }
  const std::size_t want = hook == kShortTransfer ? n / 2 : n;
  std::size_t done = 0;
  const bool ok =
      f.handle.buffers->write(*f.handle.file, f.handle.fd, f.position, buffer, want, done);
  f.position += static_cast<std::int64_t>(done);
  if (!ok || done != n) f.handle.failed = true;
  return ok && done == n ? 0 : kWriteError;
}

int File::Commit() {
  if (!IsOpen()) return kNotOpen;
  FileHandle& h = impl_->handle;
  if (const int err = fault_code(FileOp::Commit)) {
    h.failed = true;
    return err;
  }
  // A committed file is wanted on disk as it is: a staging file takes its
  // place now, and the file is written in place from here on. After a failed
  // write it stays staged, to be dropped at the close.
  if (!h.staging.empty()) {
    if (h.failed) return 0;
    if (!put_in_place(h)) return kWriteError;
    files_changed();
    return 0;
  }
  // fdatasync writes the length with the data; only a new name needs its
  // directory synced as well, and only once.
  Impl& f = *impl_;
  ++g_file_syncs;
  if (::fdatasync(h.fd) != 0) return kWriteError;
  if (f.new_entry) {
    if (!sync_directory(f.host.parent_path())) return kWriteError;
    f.new_entry = false;
  }
  files_changed();
  return 0;
}

SyncCounts HostSyncCounts() { return {g_file_syncs.load(), g_directory_syncs.load()}; }

bool File::IsOpen() const { return impl_ && impl_->handle.fd >= 0; }

const Cp866Text& File::Name() const {
  static const Cp866Text kNoName;
  return impl_ ? impl_->name : kNoName;
}

int Erase(Cp866View dos_text) {
  const std::string_view dos_name = dos_text.bytes();
  dos_path::Resolved resolved;
  if (const int err = dos_path::resolve_file(current_machine().dos, dos_name, resolved)) return err;
  if (!resolved.exists) return kFileNotFound;
  if (resolved.is_dir || read_only(resolved.host)) return kAccessDenied;
  if (::unlink(resolved.host.c_str()) != 0) return errno == ENOENT ? kFileNotFound : kAccessDenied;
  files_changed();
  return 0;
}

bool Exists(Cp866View dos_text) {
  const std::string_view dos_name = dos_text.bytes();
  dos_path::Resolved resolved;
  return dos_path::resolve_file(current_machine().dos, dos_name, resolved) == 0 &&
         resolved.exists && regular_file(resolved.host);
}

void SetFaultHook(FaultHook hook) { fault_hook() = std::move(hook); }

}  // namespace parta::dos
