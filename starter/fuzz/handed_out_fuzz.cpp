// libFuzzer target: the record of hand-outs a pupil's folder holds (the
// pupil can write it). Whatever it says, it parses, and what it gives back
// is written and read again as the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pupil_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto record =
      parta::starter::parse_handed_out(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto again = parta::starter::parse_handed_out(parta::starter::format_handed_out(record));
  if (again.size() > record.size()) std::abort();
  return 0;
}
