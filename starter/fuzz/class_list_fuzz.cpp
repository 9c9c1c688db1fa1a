// libFuzzer target: a class list. Whatever the bytes, it is read or refused
// with a ClassListError; every pupil read has a name of good text without
// blanks around it, a folder name of the safe characters, and no two pupils
// share a name or a folder.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "class_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto pupils = parta::starter::parse_class_list(text, "fuzz");
    std::set<std::string> names, folders;
    for (const auto& p : pupils) {
      if (p.name.empty() || p.name.front() == ' ' || p.name.back() == ' ') std::abort();
      for (const char c : p.folder)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) std::abort();
      if (!names.insert(p.name).second || !folders.insert(p.folder).second) std::abort();
    }
    if (pupils.empty()) std::abort();
  } catch (const parta::starter::ClassListError&) {
  }
  return 0;
}
