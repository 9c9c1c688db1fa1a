/*
 * Resolves the old and new names to pupils, checks the old one's folder, then moves the folder and
 * writes the new name into it while holding that folder's lock. Each refusal goes through one
 * lambda that prints the reason and gives the exit code. The ownership, target and lock checks
 * come before the move, so a folder that fails one of them stays where it is.
 */
#include "pupil_rename.h"

#include <system_error>

#include "classroom.h"
#include "folder_lock.h"
#include "pupil_folder.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

constexpr int kRenamed = 0;
constexpr int kRefused = 2;

// The pupil of the list with this name (normalised), or one of its class
// without an id when the list has none by that name.
Pupil pupil_named(const std::vector<Pupil>& pupils, const std::string& name, bool& listed) {
  const std::string key = normalised_name(name);
  for (const Pupil& p : pupils)
    if (normalised_name(p.name) == key) {
      listed = true;
      Pupil named = p;
      // Keeps the listed pupil's id and folder but takes the spelling that was typed, since this
      // record is what write_pupil_file gets.
      named.name = name;
      return named;
    }
  listed = false;
  // An unlisted name takes its class from the first pupil of the list; with an empty list the
  // class is the empty string.
  const std::string klass = pupils.empty() ? std::string() : pupils.front().class_key;
  return Pupil{name, 0,     class_pupil_folder_name(klass, "", name),
               "",   klass, pupil_folder_name(name)};
}

}  // namespace

int rename_pupil(const std::vector<Pupil>& pupils, const fs::path& data_dir,
                 const std::string& old_name, const std::string& new_name, std::FILE* out,
                 std::FILE* err) {
  const auto refuse = [&](const std::string& why) {
    std::fprintf(err, "parta: class rename: %s\n", why.c_str());
    return kRefused;
  };
  bool old_listed = false, new_listed = false;
  const Pupil from = pupil_named(pupils, old_name, old_listed);
  const Pupil to = pupil_named(pupils, new_name, new_listed);
  const fs::path from_dir = pupil_dir(data_dir, from);
  std::error_code ec;
  if (!fs::is_directory(from_dir, ec))
    return refuse(old_name + " has no folder (" + from_dir.string() + ")");
  try {
    if (!folder_is_the_pupils(from_dir, from))
      return refuse(from_dir.string() + " belongs to another pupil (see its " + kPupilNameFile +
                    ")");
    // Built from the folder name itself, not looked up with pupil_dir, so the move ends at exactly
    // that name.
    const fs::path to_dir = data_dir / "pupils" / to.folder;
    // When both names lead to one folder it exists by definition, so only a different target
    // counts as taken.
    if (to_dir != from_dir && fs::exists(to_dir, ec))
      return refuse(new_name + " has a folder already: " + to_dir.string());
    // Taken without the note, so the file keeps the pupil's last start line. The lock belongs to
    // the open file, not its path, so it lasts through the rename until the block ends.
    const FolderLock lock(from_dir, false);
    if (lock.state() == FolderLock::State::InUse)
      return refuse(old_name + " is at work (" + lock.holder() + "); try when they have left");
    if (to_dir != from_dir) fs::rename(from_dir, to_dir);
    write_pupil_file(to_dir, to);
    std::fprintf(out, "%s -> %s\n", from_dir.c_str(), to_dir.c_str());
  } catch (const fs::filesystem_error& e) {
    return refuse(e.what());
  }
  // Only a warning: the move is done and the result is still 0.
  if (!new_listed)
    std::fprintf(err, "parta: class rename: %s is not in the class list yet; correct the list\n",
                 new_name.c_str());
  return kRenamed;
}

}  // namespace parta::starter
