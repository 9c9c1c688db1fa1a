// Files as DOS programs see them, on POSIX descriptors. Each handle keeps its
// file position itself and moves bytes with pread and pwrite through the
// machine's disk buffers (dos_buffers.h), so a Seek costs no host call and a
// read of cached bytes none either. Host failures are mapped to DOS error
// numbers. A file without any write permission bit counts
// as read-only (the DOS attribute), even for a user the host would let write;
// so does a directory for creating files in it.
//
// A file made by Create, new or over an existing one, is written to a staging
// file beside it (NAME.parta-new-XXXXXX, a name no DOS program can make, see
// file_locks.h), which takes the name only when the file is closed (or
// committed) after no failed step: data synced, renamed, the directory synced.
// A failed step, or an end of the program before the close, leaves the old
// file as it was (or no file) and removes the staging file; one left by a
// killed program is removed by a later run that writes in its directory or
// starts there. The program sees the same DOS results either way. Files
// opened for update, and those made by CreateNew, are written in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "dos/dos_buffers.h"
#include "dos/dos_path.h"
#include "dos/file_locks.h"
#include "dos/unique_fd.h"
#include "machine/machine.h"
#include "parta/dos.h"
#include "parta/host.h"

namespace parta {

namespace dos_detail {

struct FileHandle {
  dos::UniqueFd fd;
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
  bool told_no_locks = false;  // the one line saying the files go unlocked

  ~OpenFileTable() {
    for (auto* handle : open) {
      handle->fd.reset();
      // The program ended before the close: the old file stays.
      if (!handle->staging.empty()) ::unlink(handle->staging.c_str());
      handle->staging.clear();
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
using dos::kFileExists;
using dos::kSharingViolation;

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

LockFaultHook& lock_fault_hook() {
  static LockFaultHook hook;
  return hook;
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
  const dos::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return true;
  ++g_directory_syncs;
  return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// Enters fd in the machine's table and buffers; truncated: fd was opened with
// O_TRUNC. Fails (and closes fd) only when the host cannot fstat it.
int attach(FileHandle& handle, dos::UniqueFd fd, DosState& dos, bool truncated) {
  if (!dos.files) dos.files = std::make_shared<OpenFileTable>();
  dos_buffers::BufferedFile* file = dos.files->buffers.attach(fd.get(), truncated);
  if (file == nullptr) return kAccessDenied;
  handle.fd = std::move(fd);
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
  if (::fsync(handle.fd.get()) != 0 || ::rename(handle.staging.c_str(), handle.target.c_str()) != 0)
    return false;
  handle.staging.clear();
  return sync_directory(handle.target.parent_path());
}

// Closes the descriptor and leaves the machine's table; 0 or the close's code.
// A staging file replaces its old file only when keep is set and no write
// failed; otherwise it goes. Only a failure to put it in place is reported:
// a failed write was reported by the write.
int release(FileHandle& handle, bool keep = false) {
  if (!handle.fd) return 0;
  bool staged_ok = true;
  if (!handle.staging.empty()) {
    if (keep && !handle.failed) staged_ok = put_in_place(handle);
    if (!handle.staging.empty()) ::unlink(handle.staging.c_str());
    handle.staging.clear();
  }
  handle.failed = false;
  const int rc = handle.fd.close();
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

// A staging file beside target, with target's permissions when it exists
// (else those a new file gets), write-locked so that no sweep takes it for a
// leftover; none (errno set) when the host refuses one.
dos::UniqueFd open_staging(const std::filesystem::path& target, std::filesystem::path& staging) {
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = file_locks::staging_name_for(target);
    dos::UniqueFd fd(
        ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd && errno == EEXIST) continue;
    if (!fd) return fd;
    // Never the mark of content kept elsewhere: the new file is all here.
    if (exists) ::fchmod(fd.get(), st.st_mode & 07777 & ~S_ISVTX);
    file_locks::lock(fd.get(), true);
    staging = name;
    return fd;
  }
  errno = EEXIST;
  return {};
}

// Leftover staging files of dead writers go, once a run in each directory it
// writes in.
void sweep_once(DosState& dos, const std::filesystem::path& dir) {
  if (!dos.swept_dirs.insert(dir).second) return;
  file_locks::sweep_leftovers(dir, dos.started);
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

namespace {

// What an open and a create begin with: the handle let go, the name and the
// access kept, then the step's fault and the name resolved. (A template so
// that the file's private state needs no name here.)
template <class FileImpl>
int begin_file_step(std::unique_ptr<FileImpl>& impl, Cp866View dos_name, Access access, FileOp op,
                    dos_path::Resolved& resolved) {
  if (!impl) impl = std::make_unique<FileImpl>();
  release(impl->handle);
  impl->name = Cp866Text(dos_name);
  impl->access = access;
  if (const int err = fault_code(op)) return err;
  return dos_path::resolve_file(current_machine().dos, dos_name.bytes(), resolved);
}

}  // namespace

int File::Open(Cp866View dos_name, Access access) {
  dos_path::Resolved resolved;
  if (const int err = begin_file_step(impl_, dos_name, access, FileOp::Open, resolved)) return err;
  Impl& f = *impl_;
  DosState& dos = current_machine().dos;
  if (!resolved.exists) return kFileNotFound;
  if (!regular_file(resolved.host)) return kAccessDenied;
  // Content the host keeps elsewhere is fetched first, for every access (a
  // write in place keeps the rest). One it cannot fetch is there but
  // unreadable: taken for missing, a program might make it anew over the
  // share's copy.
  if (!need_content(current_machine().session.host(), resolved.host)) return kAccessDenied;
  if (access != Access::Read && read_only(resolved.host)) return kAccessDenied;
  if (dos.open_files() >= kMaxOpenFiles) return kTooManyOpenFiles;

  const int mode = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  dos::UniqueFd fd(::open(resolved.host.c_str(), mode | O_CLOEXEC));
  if (!fd) return open_error(errno);
  if (const int err = attach(f.handle, std::move(fd), dos, false)) return err;
  f.position = 0;
  f.host = std::move(resolved.host);
  return 0;
}

int File::Create(Cp866View dos_name) {
  dos_path::Resolved resolved;
  if (const int err = begin_file_step(impl_, dos_name, Access::ReadWrite, FileOp::Create, resolved))
    return err;
  Impl& f = *impl_;
  DosState& dos = current_machine().dos;
  if (resolved.is_dir) return kAccessDenied;
  if (resolved.exists ? !regular_file(resolved.host) || read_only(resolved.host)
                      : read_only(resolved.host.parent_path()))
    return kAccessDenied;
  if (dos.open_files() >= kMaxOpenFiles) return kTooManyOpenFiles;

  sweep_once(dos, resolved.host.parent_path());
  std::filesystem::path staging;
  dos::UniqueFd fd = open_staging(resolved.host, staging);
  if (!fd) return open_error(errno);
  if (const int err = attach(f.handle, std::move(fd), dos, true)) {
    ::unlink(staging.c_str());
    return err;
  }
  f.handle.staging = std::move(staging);
  f.handle.target = resolved.host;
  f.handle.failed = false;
  f.position = 0;
  f.host = std::move(resolved.host);
  f.new_entry = false;  // the rename syncs the directory
  return 0;
}

int File::CreateNew(Cp866View dos_name) {
  dos_path::Resolved resolved;
  if (const int err = begin_file_step(impl_, dos_name, Access::ReadWrite, FileOp::Create, resolved))
    return err;
  Impl& f = *impl_;
  DosState& dos = current_machine().dos;
  if (resolved.exists) return resolved.is_dir ? kAccessDenied : kFileExists;
  if (read_only(resolved.host.parent_path())) return kAccessDenied;
  if (dos.open_files() >= kMaxOpenFiles) return kTooManyOpenFiles;
  // O_EXCL: a file of that name made since it was resolved (by another
  // program, or a link) is never taken over.
  dos::UniqueFd fd(
      ::open(resolved.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd) return errno == EEXIST ? kFileExists : open_error(errno);
  if (const int err = attach(f.handle, std::move(fd), dos, true)) return err;
  f.position = 0;
  f.host = std::move(resolved.host);
  f.new_entry = true;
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
      f.handle.buffers->read(*f.handle.file, f.handle.fd.get(), f.position, buffer, want, got);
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
      f.handle.buffers->write(*f.handle.file, f.handle.fd.get(), f.position, buffer, want, done);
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
  if (::fdatasync(h.fd.get()) != 0) return kWriteError;
  if (f.new_entry) {
    if (!sync_directory(f.host.parent_path())) return kWriteError;
    f.new_entry = false;
  }
  files_changed();
  return 0;
}

int File::Truncate(std::int64_t size) {
  if (!IsOpen()) return kNotOpen;
  if (impl_->access == Access::Read) return kAccessDenied;
  FileHandle& h = impl_->handle;
  if (const int err = fault_code(FileOp::Truncate)) return err;
  if (size < 0) return kAccessDenied;
  if (!h.buffers->truncate(*h.file, h.fd.get(), size)) return kWriteError;
  return 0;
}

int File::Lock(LockKind kind) {
  if (!IsOpen()) return kNotOpen;
  const bool exclusive = kind == LockKind::Exclusive;
  if (exclusive ? impl_->access == Access::Read : impl_->access == Access::Write)
    return kAccessDenied;
  const LockFaultHook& hook = lock_fault_hook();
  const int injected = hook ? hook(kind) : 0;
  const file_locks::LockResult result =
      injected == kSharingViolation ? file_locks::LockResult::kInUse
      : injected == kNoLocks        ? file_locks::LockResult::kUnsupported
                                    : file_locks::lock(impl_->handle.fd.get(), exclusive);
  if (result == file_locks::LockResult::kInUse) return kSharingViolation;
  if (result == file_locks::LockResult::kUnsupported) {
    const int err = injected == kNoLocks ? ENOLCK : errno;
    auto table = impl_->handle.table.lock();
    if (table && !table->told_no_locks) {
      table->told_no_locks = true;
      std::fprintf(stderr, "parta: %s: %s: no file locks here, going on without them\n",
                   impl_->host.c_str(), std::strerror(err));
    }
  }
  return 0;
}

SyncCounts HostSyncCounts() { return {g_file_syncs.load(), g_directory_syncs.load()}; }

bool File::IsOpen() const { return impl_ && static_cast<bool>(impl_->handle.fd); }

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

void SetLockFaultHook(LockFaultHook hook) { lock_fault_hook() = std::move(hook); }

}  // namespace parta::dos

namespace parta {

void sweep_start_dir(DosState& dos) {
  const std::filesystem::path dir = dos_current_host_dir(dos);
  if (!dir.empty()) dos::sweep_once(dos, dir);
}

}  // namespace parta
