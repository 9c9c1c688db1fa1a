// libFuzzer target: a class list. Whatever the bytes, it is read or refused
// with a ClassListError; every pupil read has a name of good text without
// blanks around it, a folder name of the safe characters, and no two pupils
// share a normalised name or a folder. The same bytes as a pupil.txt are
// read without a fault, and a pupil.txt written for a pupil names them.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "class_list.h"
#include "pupil_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const fs::path dir = [] {
    const fs::path d =
        fs::temp_directory_path() / ("parta-class-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto pupils = parta::starter::parse_class_list(text, "fuzz");
    std::set<std::string> names, folders;
    for (const auto& p : pupils) {
      if (p.name.empty() || p.name.front() == ' ' || p.name.back() == ' ') std::abort();
      for (const char c : p.folder)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) std::abort();
      if (!names.insert(parta::starter::normalised_name(p.name)).second ||
          !folders.insert(p.folder).second)
        std::abort();
    }
    if (pupils.empty()) std::abort();
    parta::starter::write_pupil_file(scratch(), pupils.front());
    if (!parta::starter::folder_is_the_pupils(scratch(), pupils.front())) std::abort();
  } catch (const parta::starter::ClassListError&) {
  }
  std::ofstream(scratch() / parta::starter::kPupilNameFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto someone = parta::starter::parse_class_list("Аня ; 7\n", "7a.txt");
  (void)parta::starter::folder_is_the_pupils(scratch(), someone.front());
  return 0;
}
