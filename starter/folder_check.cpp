/*
 * Walks from the data folder down to pupils/, each pupil's folder and its subfolders, and collects
 * what blocks their use in one list. The check helpers append a problem and return whether the
 * walk may go deeper, so one broken folder does not also yield errors for what lies inside it.
 * Nothing on disk is changed; the remedies are only text.
 */
#include "folder_check.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "classroom.h"
#include "folder_lock.h"
#include "pupil_folder.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Single quotes for a shell command, where a quote inside has to close, escape and reopen the
// string: a'b becomes 'a'\''b'.
std::string quoted(const fs::path& p) {
  std::string q = "'";
  for (const char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Falls back to the numeric user id when the system has no name for it; chown takes either.
std::string me() {
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  return std::to_string(::geteuid());
}

// Whether this user can read, write and enter dir, and what mends it.
bool check_folder(const fs::path& dir, std::vector<FolderProblem>& out) {
  // False does not always mean a problem was added: a missing folder is silent, yet there is
  // nothing below it to check.
  struct stat st {};
  // lstat sees the link itself, so a dangling link is told apart from a missing folder. For a link
  // that resolves, the stat below refills st with the target's data.
  if (::lstat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;  // made when needed
    out.push_back({dir, std::strerror(errno), "check the folders above it"});
    return false;
  }
  if (S_ISLNK(st.st_mode) && ::stat(dir.c_str(), &st) != 0) {
    out.push_back(
        {dir, std::string("a link to nowhere: ") + std::strerror(errno), "rm " + quoted(dir)});
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    out.push_back({dir, "a file, not a folder", "mv " + quoted(dir) + " " + quoted(dir) + ".old"});
    return false;
  }
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
    // Saved at once, as the calls that build the remedy may change errno.
    const int error = errno;
    std::string mend;
    // Tested first because no change of owner or mode helps on a read-only mount. After that, a
    // folder of another user needs chown, and one's own needs only chmod.
    if (error == EROFS)
      mend = "mount the share read-write";
    else if (st.st_uid != ::geteuid())
      mend = "sudo chown -R " + me() + " " + quoted(dir);
    else
      mend = "chmod -R u+rwX " + quoted(dir);
    out.push_back({dir, std::strerror(error), mend});
    return false;
  }
  return true;
}

// The lock file is no symbolic link (the launcher opens none).
bool check_lock(const fs::path& dir, std::vector<FolderProblem>& out) {
  const fs::path lock = dir / kLockFileName;
  std::error_code ec;
  // A lock file that is not there yet passes, as is_symlink is then false.
  if (!fs::is_symlink(lock, ec)) return true;
  out.push_back(
      {lock, "a symbolic link; the launcher opens nothing through it", "rm " + quoted(lock)});
  return false;
}

}  // namespace

std::vector<FolderProblem> unusable_folders(const fs::path& data_dir, bool given,
                                            const std::vector<Pupil>* pupils) {
  std::vector<FolderProblem> out;
  if (data_dir.empty()) return out;
  std::error_code ec;
  if (given && !fs::is_directory(data_dir.parent_path(), ec)) {
    out.push_back({data_dir, "its parent folder is not there (is the share mounted?)",
                   "mount the share, or mkdir -p " + quoted(data_dir)});
    return out;
  }
  if (!check_folder(data_dir, out)) return out;
  // Without a class list the data folder itself is the one that gets locked, so its own lock file
  // is checked.
  if (pupils == nullptr) {
    check_lock(data_dir, out);
    return out;
  }
  if (!check_folder(data_dir / "pupils", out)) return out;
  for (const Pupil& p : *pupils) {
    const fs::path dir = pupil_dir(data_dir, p);
    // Skips only this pupil; the rest of the class is still checked.
    if (!check_folder(dir, out)) continue;
    if (!check_lock(dir, out)) continue;
    try {
      if (!folder_is_the_pupils(dir, p))
        out.push_back({dir, std::string(kPupilNameFile) + " names another pupil, not " + p.name,
                       "parta class rename 'THEIR NAME' " + quoted(fs::path(p.name)) + ", or fix " +
                           quoted(dir / kPupilNameFile)});
    } catch (const fs::filesystem_error& e) {
      out.push_back(
          {dir / kPupilNameFile, e.code().message(), "chmod u+rw " + quoted(dir / kPupilNameFile)});
    }
    // The results are ignored on purpose: the two subfolders are independent, and each adds its
    // own problem.
    for (const char* sub : {"C", "printer"}) check_folder(dir / sub, out);
  }
  return out;
}

}  // namespace parta::starter
