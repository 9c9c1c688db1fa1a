// `parta class init DATA [--group GROUP]`: a class share every pupil and the
// teacher can write. The group owns every folder; the folders are setgid, so
// what anyone makes in them keeps the group; a default ACL gives the group
// write access to every new file and folder whatever a pupil's umask. Run
// again, it mends what a share has lost (a folder copied in without the
// group, a pupil's folder made under umask 022). Symbolic links below DATA
// are skipped, never followed. Run with sudo, DATA and DATA/pupils become
// the teacher's (SUDO_UID).
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = S_ISGID | 0770;
constexpr mode_t kFileMode = 0660;

struct Init {
  gid_t gid;
  std::FILE* err;
  int failed = 0;
  bool acl_missing = false;

  void fail(const fs::path& p, const char* what) {
    ++failed;
    std::fprintf(err, "parta: init: %s: %s: %s\n", p.c_str(), what, std::strerror(errno));
  }

  void own(int fd, const fs::path& p, mode_t mode, mode_t add) {
    if (::fchown(fd, static_cast<uid_t>(-1), gid) != 0) fail(p, "группа не меняется");
    if ((mode & add) != add && ::fchmod(fd, mode | add) != 0) fail(p, "права не меняются");
  }

  // The default ACL of a folder: new entries get the group's write access.
  void default_acl(int fd, const fs::path& p) {
    acl_t acl = ::acl_from_text("u::rwx,g::rwx,o::---");
    if (acl == nullptr) return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::acl_set_file(self.c_str(), ACL_TYPE_DEFAULT, acl) != 0) {
      if (errno == EOPNOTSUPP || errno == ENOTSUP)
        acl_missing = true;
      else
        fail(p, "ACL не ставится");
    }
    ::acl_free(acl);
  }

  void folder(const SafeDir& dir) {
    own(dir.fd(), dir.path(), dir.self().mode, kFolderMode);
    default_acl(dir.fd(), dir.path());
    for (const SafeDir::Entry& e : dir.list()) {
      if (e.kind == SafeDir::Kind::Link) {
        std::fprintf(err, "parta: init: пропущена символическая ссылка: %s\n",
                     (dir.path() / e.name).c_str());
      } else if (e.kind == SafeDir::Kind::Dir) {
        if (const auto sub = dir.sub(e.name)) folder(*sub);
      } else if (e.kind == SafeDir::Kind::File) {
        const int fd = dir.open_file(e.name);
        if (fd < 0) continue;
        own(fd, dir.path() / e.name, e.mode, kFileMode);
        ::close(fd);
      }
    }
  }
};

std::optional<gid_t> group_id(const std::string& name) {
  if (const group* g = ::getgrnam(name.c_str())) return g->gr_gid;
  return std::nullopt;
}

}  // namespace

int init_share(const fs::path& data, const std::string& group, std::FILE* out, std::FILE* err) {
  std::error_code ec;
  // Without a group named: the folder's own, or that of the folder it goes in.
  fs::path near = data;
  while (!fs::exists(near, ec) && near.has_parent_path() && near != near.parent_path())
    near = near.parent_path();
  gid_t gid = 0;
  if (!group.empty()) {
    const auto g = group_id(group);
    if (!g) {
      std::fprintf(err, "parta: init: нет группы %s; создайте её: sudo addgroup %s\n",
                   group.c_str(), group.c_str());
      return kToolCannotRun;
    }
    gid = *g;
  } else {
    struct stat st {};
    if (::stat(near.c_str(), &st) != 0) {
      std::fprintf(err, "parta: init: %s не открывается\n", near.c_str());
      return kToolCannotRun;
    }
    gid = st.st_gid;
  }
  fs::create_directories(data, ec);
  const auto root = SafeDir::open_trusted(data);
  const auto pupils = root ? root->sub_made("pupils") : std::nullopt;
  if (!pupils) {
    std::fprintf(err, "parta: init: папка %s не создаётся\n", (data / "pupils").c_str());
    return kToolCannotRun;
  }
  Init init{gid, err};
  // Run with sudo, the share becomes the teacher's: what the tools make for
  // a pupil who has not started yet is theirs then, never root's.
  if (const char* sudo = std::getenv("SUDO_UID"); sudo && ::geteuid() == 0) {
    char* end = nullptr;
    const unsigned long uid = std::strtoul(sudo, &end, 10);
    if (*sudo && end && *end == '\0')
      for (const SafeDir* d : {&*root, &*pupils})
        if (d->self().uid == 0 &&
            ::fchown(d->fd(), static_cast<uid_t>(uid), static_cast<gid_t>(-1)) != 0)
          init.fail(d->path(), "владелец не меняется");
  }
  init.own(root->fd(), root->path(), root->self().mode, kFolderMode);
  init.default_acl(root->fd(), root->path());
  init.folder(*pupils);
  const struct group* g = ::getgrgid(gid);
  const std::string name = g ? g->gr_name : std::to_string(gid);
  std::fprintf(out,
               "%s: папка класса для группы %s: папки с setgid, новые файлы группа может "
               "менять%s.\n"
               "Ученики и учитель должны быть в группе: sudo adduser ИМЯ %s\n"
               "В parta.conf всех компьютеров класса: data = %s\n",
               data.c_str(), name.c_str(),
               init.acl_missing ? " (файловая система без ACL: нужен umask 007 у всех)" : "",
               name.c_str(), data.c_str());
  return init.failed ? kToolPartly : kToolDone;
}

}  // namespace parta::starter
