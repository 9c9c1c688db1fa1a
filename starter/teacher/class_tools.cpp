#include "class_tools.h"

#include <map>

#include "classroom.h"
#include "folder_lock.h"
#include "pupil_files.h"
#include "pupil_rename.h"
#include "tools.h"

namespace parta::starter {

namespace fs = std::filesystem;

int list_class(const ClassContext& c) {
  for (const Pupil& p : c.pupils) {
    const fs::path dir = pupil_dir(c.data_dir, p);
    const std::string last = last_start(dir);
    std::string counts;
    if (fs::exists(dir / "C")) {
      for (const LessonFiles& l : pupil_own_files(dir, c.catalogue, c.shipped))
        if (!l.files.empty())
          counts += (counts.empty() ? "" : ", ") + l.lesson + " " + std::to_string(l.files.size());
    }
    std::fprintf(c.out, "%s\t%s\t%s\n", p.name.c_str(), last.empty() ? "never" : last.c_str(),
                 counts.empty() ? "no files" : counts.c_str());
  }
  return kToolDone;
}

int run_class_tool(const CommandLine& command, const Settings& settings,
                   std::span<const std::uint8_t> catalogue, std::span<const BundledFile> files) {
  if (!settings.class_list) {
    std::fprintf(stderr,
                 "parta: class: no class list; name it with class in parta.conf or "
                 "PARTA_CLASS\n");
    return kToolCannotRun;
  }
  if (settings.data_dir.empty()) {
    std::fprintf(stderr, "parta: class: no data folder; set data in parta.conf or PARTA_DATA\n");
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
    case ClassTool::Rename:
      return rename_pupil(c.pupils, c.data_dir, command.operands.at(0), command.operands.at(1),
                          c.out, c.err);
  }
  return kToolCannotRun;
}

}  // namespace parta::starter
