// libFuzzer target: arbitrary bytes as a program file. The first byte gives
// the number of lines the program already has and where the file is split
// into two reads. Checks the limits of what is read, that reading in pieces
// gives what reading at once gives, and that a saved program reads back as
// itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "program_file.h"
#include "workbench.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace parta::geometry;
  if (size == 0) return 0;
  const std::size_t existing = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<std::string> lines = ParseProgramFile(file, existing);
  if (existing + lines.size() > kMaxLines && !lines.empty()) std::abort();
  for (const std::string& line : lines)
    if (line.size() > kMaxLineLength) std::abort();

  ProgramFileReader pieces(existing);
  const std::size_t split = file.empty() ? 0 : data[0] % file.size();
  pieces.Feed(file.substr(0, split));
  pieces.Feed(file.substr(split));
  if (pieces.Finish() != lines) std::abort();

  // Lines without line ends or the end-of-file mark come back unchanged.
  std::vector<std::string> plain = lines;
  for (std::string& line : plain)
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n' || c == 0x1A; });
  if (ParseProgramFile(FormatProgramFile(plain), 0) != plain) std::abort();
  return 0;
}
