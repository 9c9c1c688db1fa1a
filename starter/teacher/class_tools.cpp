/*
 * Runs the teacher's class commands. run_class_tool handles init at once, then checks that a class
 * list and a data folder are set, builds one ClassContext and passes it to the chosen tool, whose
 * return value becomes its own. The listing tool lives here too: list_class prints one
 * tab-separated row a pupil while its check lambda gathers permission troubles from
 * folder_trouble. Those are printed after the last row, so the table stays whole.
 */
#include "class_tools.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "classroom.h"
#include "folder_lock.h"
#include "pupil_files.h"
#include "pupil_rename.h"
#include "tools.h"

namespace parta::starter {

namespace fs = std::filesystem;

namespace {

// A gid with no entry in the group database is shown as its number. getgrgid returns storage that
// later calls may overwrite, so the name is copied out at once.
std::string group_name(gid_t gid) {
  if (const group* g = ::getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

// "2026-12-26 08:15 pc12 pid 42" -> "2026-12-26 08:15, pc12"; a start in a
// browser page says so.
std::string last_start_text(const std::string& line) {
  if (line.empty()) return "нет запусков";
  std::vector<std::string> f;
  // Without a further space sp is npos; substr cuts the huge length to the end of the line, and i
  // jumps to size() to end the loop.
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t sp = line.find(' ', i);
    f.push_back(line.substr(i, sp - i));
    i = sp == std::string::npos ? line.size() : sp + 1;
  }
  // A line with fewer than three fields is not in the expected form and is shown unchanged.
  if (f.size() < 3) return line;
  const std::string where = f[2] == "emscripten" ? "в браузере" : f[2];
  return f[0] + " " + f[1] + ", " + where;
}

// Lessons with a count of 0 are left out, so the result is empty when nothing is there, and
// list_class tests for that. Counts of 3, 0 and 1 give "A 3, C 1".
std::string counts_text(const std::vector<LessonFiles>& lessons, bool handed) {
  std::string out;
  for (const LessonFiles& l : lessons) {
    const int n = work_count(handed ? l.handed_out : l.files);
    if (n > 0) out += (out.empty() ? "" : ", ") + l.title + " " + std::to_string(n);
  }
  return out;
}

// Why a pupil or the teacher cannot use a folder of a class share (set up
// by `class init`: the pupils' folder is setgid), or nothing.
std::string folder_trouble(const SafeDir& dir, const SafeDir::Entry& pupils) {
  std::string why;
  const auto add = [&](const std::string& w) { why += (why.empty() ? "" : "; ") + w; };
  // Checked through the open descriptor with the effective user's rights, so the answer is about
  // this very folder and not about whatever its path names now.
  if (::faccessat(dir.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) add("учитель не может писать");
  // Without setgid on the pupils' folder the group is not compared at all, and only the teacher's
  // own access counts.
  if (pupils.mode & S_ISGID) {
    const SafeDir::Entry e = dir.self();
    if (e.gid != pupils.gid)
      add("группа " + group_name(e.gid) + ", а не " + group_name(pupils.gid));
    // All three group bits are needed: mode 0750 gives 050 and is reported, 02770 gives 070 and
    // passes.
    if ((e.mode & 070) != 070) add("группе класса нельзя писать");
    if (!(e.mode & S_ISGID)) add("нет бита setgid: новые файлы не получат группу класса");
  }
  return why;
}

}  // namespace

int list_class(const ClassContext& c) {
  const auto pupils = open_pupils(c, "list");
  if (!pupils) return kToolCannotRun;
  // The pupils' folder is the measure: its group and setgid bit are what each folder below is
  // compared with.
  const SafeDir::Entry share = pupils->self();
  std::vector<std::string> troubles;
  const auto check = [&](const SafeDir& dir) {
    if (const std::string why = folder_trouble(dir, share); !why.empty())
      troubles.push_back(dir.path().string() + ": " + why);
  };
  check(*pupils);
  bool left_out = false;
  for (const Pupil& p : c.pupils) {
    const PupilFolder folder = open_pupil_folder(*pupils, p);
    // Such a pupil still gets a row, so the table has one for each pupil of the list, and the exit
    // code becomes kToolPartly.
    if (!folder.problem.empty()) {
      std::fprintf(c.err, "parta: list: %s: %s\n", p.name.c_str(), folder.problem.c_str());
      std::fprintf(c.out, "%s\t—\tпапка не используется\n", p.name.c_str());
      left_out = true;
      continue;
    }
    std::string last, own, handed;
    // No folder and no problem leaves all three texts empty, and the row then says that there are
    // no starts and no works.
    if (folder.dir) {
      const auto line = folder.dir->read(kLockFileName);
      std::string text(line ? reinterpret_cast<const char*>(line->data()) : "",
                       line ? line->size() : 0);
      // The first line of the lock file tells of the last start; without a newline the whole text
      // is taken.
      last = text.substr(0, text.find('\n'));
      std::vector<fs::path> links;
      const auto lessons = pupil_own_files(*folder.dir, c.catalogue, c.shipped, &links);
      say_links(c, "list", links);
      own = counts_text(lessons, false);
      handed = counts_text(lessons, true);
      check(*folder.dir);
      if (const auto drive = folder.dir->sub("C")) {
        check(*drive);
        for (const LessonFiles& l : lessons)
          if (l.folder) check(*l.folder);
      }
    }
    std::fprintf(c.out, "%s\t%s\t%s%s\n", p.name.c_str(), last_start_text(last).c_str(),
                 own.empty() ? "нет работ" : own.c_str(),
                 handed.empty() ? "" : ("\tвыдано: " + handed).c_str());
  }
  if (!troubles.empty()) {
    std::fprintf(c.out, "\nПапки, которыми ученик или учитель не может пользоваться:\n");
    for (const std::string& t : troubles) std::fprintf(c.out, "  %s\n", t.c_str());
    std::fprintf(c.out, "Исправить: sudo parta class init %s --group %s\n", c.data_dir.c_str(),
                 group_name(share.gid).c_str());
  }
  // Permission troubles alone do not change the exit code; only a folder that could not be used
  // does.
  return left_out ? kToolPartly : kToolDone;
}

int run_class_tool(const CommandLine& command, const Settings& settings,
                   std::span<const std::uint8_t> catalogue, std::span<const BundledFile> files) {
  // Handled before the checks below, because it needs neither a class list nor a data folder from
  // the settings. The group is the third operand and is empty when not given.
  if (command.tool == ClassTool::Init)
    return init_share(fs::absolute(command.operands.at(0)),
                      command.operands.size() > 2 ? command.operands[2] : "", stdout, stderr);
  if (!settings.class_list) {
    std::fprintf(stderr,
                 "parta: class: нет списка класса; укажите его: class в parta.conf или "
                 "PARTA_CLASS\n");
    return kToolCannotRun;
  }
  if (settings.data_dir.empty()) {
    std::fprintf(stderr,
                 "parta: class: нет папки данных; укажите её: data в parta.conf или "
                 "PARTA_DATA\n");
    return kToolCannotRun;
  }
  ClassContext c{read_class_list(*settings.class_list), settings.data_dir, catalogue, files};
  switch (command.tool) {
    case ClassTool::List:
      return list_class(c);
    case ClassTool::Collect:
      return collect_class(c, fs::absolute(command.operands.at(0)));
    case ClassTool::HandOut:
      return hand_out(c, fs::absolute(command.operands.at(0)), command.operands.at(1));
    case ClassTool::Gallery:
      return make_gallery(c, fs::absolute(command.operands.at(0)));
    // Already returned above; the case only leads to the final return.
    case ClassTool::Init:
      break;
    case ClassTool::Rename:
      return rename_pupil(c.pupils, c.data_dir, command.operands.at(0), command.operands.at(1),
                          c.out, c.err);
  }
  return kToolCannotRun;
}

}  // namespace parta::starter
