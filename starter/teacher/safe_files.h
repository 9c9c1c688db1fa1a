// Files below a trusted folder, reached without following a symbolic link.
//
// The teacher tools may run as root over folders the pupils write: a pupil
// could link a file or a folder of their drive to anything on the machine.
// So a tool opens the data folder (or its own destination) once by its path,
// and everything below it through openat() walks with O_NOFOLLOW: a symlink
// anywhere below is never opened, listed as a link, and skipped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace parta::starter {

// Whose files a tool makes in a pupil's folder: the folder's owner and
// group (as far as this process may give them away) and its mode, so the
// pupil and the teacher can both go on using them.
struct Owner {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;  // the pupil folder's permission bits, setgid included
};

// An open folder; the path is for messages only.
class SafeDir {
 public:
  // The folder at path, which the caller trusts (the data folder, DEST).
  static std::optional<SafeDir> open_trusted(const std::filesystem::path& path);

  SafeDir(SafeDir&& other) noexcept;
  SafeDir& operator=(SafeDir&& other) noexcept;
  SafeDir(const SafeDir&) = delete;
  SafeDir& operator=(const SafeDir&) = delete;
  ~SafeDir();

  enum class Kind { Missing, File, Dir, Link, Other };
  struct Entry {
    std::string name;
    Kind kind = Kind::Missing;
    mode_t mode = 0;  // permission bits
    uid_t uid = 0;
    gid_t gid = 0;
  };

  // What name is, without following it.
  Entry stat(const std::string& name) const;
  // The folder itself.
  Entry self() const;
  // Every entry but . and .., sorted by name.
  std::vector<Entry> list() const;

  // The folder name below this one; nothing when it is missing, a link or
  // no folder (stat tells which).
  std::optional<SafeDir> sub(const std::string& name) const;
  // The same, made first when missing (with mode, before the umask).
  std::optional<SafeDir> sub_made(const std::string& name, const Owner* owner = nullptr) const;

  // An open descriptor of the regular file name (O_RDONLY, or -1).
  int open_file(const std::string& name) const;
  // The bytes of the regular file name.
  std::optional<std::vector<std::uint8_t>> read(const std::string& name) const;
  // A new file; never replaces one or writes through a link. False when it
  // is there or the write fails, and then nothing of it stays.
  // mode is cut by the umask; an owner gives the file theirs instead.
  bool write_new(const std::string& name, const std::vector<std::uint8_t>& bytes,
                 mode_t mode = 0666, const Owner* owner = nullptr) const;
  // Writes a new file beside name and renames it over name.
  bool replace(const std::string& name, const std::vector<std::uint8_t>& bytes,
               const Owner* owner = nullptr) const;

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  SafeDir(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::filesystem::path path_;
};

// The first symbolic link found below dir (dir itself not counted), if any.
std::optional<std::filesystem::path> link_below(const SafeDir& dir);

}  // namespace parta::starter
