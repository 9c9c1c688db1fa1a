// A build without the settings reader (the browser edition, whose storage
// holds no settings file) reads the environment only: a settings file there
// is refused, not passed over.
#include "parta/settings_files.h"

namespace parta {

std::vector<SettingsLine> read_settings_file(const std::filesystem::path& file) {
  throw SettingsError(file.string() + ": this build reads no settings files");
}

}  // namespace parta
