// libFuzzer target: a settings file. Whatever the bytes, the settings load
// or are refused with a SettingsError naming the file; nothing else is
// thrown, and what loads keeps a pace within its bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "parta/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("parta-settings-fuzz-" + std::to_string(::getpid()));
  // Every key has its source, however many keys there are.
  static const std::size_t keys = parta::load_settings({}).sources.size();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    const parta::LoadedSettings l = parta::load_settings({std::nullopt, file, true});
    if (!(l.settings.pace >= 0 && l.settings.pace <= parta::kMaxPace)) std::abort();
    if (l.sources.size() != keys) std::abort();
  } catch (const parta::SettingsError& e) {
    if (std::string(e.what()).find(file.string()) != 0) std::abort();
  }
  return 0;
}
