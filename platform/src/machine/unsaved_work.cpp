/*
 * Saves a program's unsaved work to a new file in its current DOS folder and returns the DOS path,
 * or nothing if that fails. The program first registers a source on the current machine; the
 * keeping step later asks it for an extension and the bytes.
 */
#include "parta/unsaved_work.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "machine/machine.h"

namespace parta {

void SetUnsavedWork(std::function<std::optional<UnsavedWork>()> source) {
  current_machine().unsaved_work = std::move(source);
}

std::optional<std::string> KeepUnsavedWork() {
  Machine* m = running_machine();
  if (m == nullptr || !m->unsaved_work) return std::nullopt;
  const std::optional<UnsavedWork> work = m->unsaved_work();
  const std::filesystem::path dir = dos_current_host_dir(m->dos);
  if (!work || dir.empty()) return std::nullopt;
  std::string dos_dir = dos_current_dir(m->dos);
  if (!dos_dir.empty() && dos_dir.back() != '\\') dos_dir += '\\';
  for (int n = 0; n <= 9; ++n) {
    const std::string name =
        "KEPT" + (n == 0 ? std::string() : std::to_string(n)) + "." + work->extension;
    const std::filesystem::path path = dir / name;
    std::error_code error;
    // Existing files are never overwritten: a taken name, or one that cannot be checked, moves on
    // from KEPT to KEPT1 and up to KEPT9.
    if (std::filesystem::exists(path, error) || error) continue;
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = work->bytes ? work->bytes() : std::string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a full disk.
    out.close();
    if (!out) return std::nullopt;
    return dos_dir + name;
  }
  return std::nullopt;
}

}  // namespace parta
