/*
 * Prints every loaded setting with its origin, then tests the class list by reading it.
 */
#include "settings_report.h"

#include "class_list.h"
#include "parta/session.h"

namespace parta::starter {

int report_settings(const LoadedSettings& loaded, std::FILE* out, std::FILE* err) {
  for (const SettingSource& s : loaded.sources)
    std::fprintf(out, "%s\t%s=%s\n", s.origin.c_str(), s.key.c_str(), s.value.c_str());
  if (!loaded.settings.class_list) return 0;
  try {
    // Reading the list is the check; a ClassListError becomes a message and kExitNoStart, while
    // other exceptions pass to the caller.
    const auto pupils = read_class_list(*loaded.settings.class_list);
    std::fprintf(out, "class list %s: %zu pupils\n", loaded.settings.class_list->c_str(),
                 pupils.size());
    return 0;
  } catch (const ClassListError& e) {
    std::fprintf(err, "parta: %s\n", e.what());
    return kExitNoStart;
  }
}

}  // namespace parta::starter
