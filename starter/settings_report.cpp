/*
 * Prints every setting first, so they reach out even when a later check fails, then reads the
 * class list, if one is set, and passes its pupils to the folder check.
 */
#include "settings_report.h"

#include <optional>
#include <vector>

#include "class_list.h"
#include "folder_check.h"
#include "parta/session.h"

namespace parta::starter {

int report_settings(const LoadedSettings& loaded, std::FILE* out, std::FILE* err) {
  bool given = false;
  for (const SettingSource& s : loaded.sources) {
    std::fprintf(out, "%s\t%s=%s\n", s.origin.c_str(), s.key.c_str(), s.value.c_str());
    if (s.key == "data") given = s.origin != "default";
  }
  std::optional<std::vector<Pupil>> pupils;
  if (loaded.settings.class_list) {
    try {
      pupils = read_class_list(*loaded.settings.class_list);
      std::fprintf(out, "class list %s: %zu pupils\n", loaded.settings.class_list->c_str(),
                   pupils->size());
    } catch (const ClassListError& e) {
      // A bad list ends the report here, so the folders stay unchecked until the list can be read.
      std::fprintf(err, "parta: %s\n", e.what());
      return kExitNoStart;
    }
  }
  // Null pupils mean that no class list is set.
  const auto problems =
      unusable_folders(loaded.settings.data_dir, given, pupils ? &*pupils : nullptr);
  for (const FolderProblem& p : problems)
    std::fprintf(err, "parta: cannot use %s: %s; mend: %s\n", p.path.c_str(), p.why.c_str(),
                 p.mend.c_str());
  return problems.empty() ? 0 : kExitNoStart;
}

}  // namespace parta::starter
