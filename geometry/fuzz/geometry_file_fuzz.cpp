// libFuzzer target: arbitrary bytes as a program file, read and then run.
// The first byte gives the number of lines the program already has and
// where the file is split into two reads. Checks the limits of what is
// read, that reading in pieces gives what reading at once gives, that a
// saved program reads back as itself, and that running the lines draws
// only inside the drawing window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "parta/geometry/interpreter.h"
#include "parta/geometry/program_file.h"
#include "parta/geometry/program_limits.h"
#include "parta/geometry/screen_drawing.h"

namespace {

using namespace parta::geometry;

// Lines are cut to the window, so both ends lie within its screen bounds.
class CheckedScreen final : public ScreenDrawing {
 public:
  void ShowPanel(parta::Cp866View, parta::Cp866View) override {}
  void ClearDrawing() override {}
  WorldPoint PickPoint() override { return {200, 200}; }

 protected:
  void PutScreenPixel(ScreenPoint) override {}
  void DrawScreenLine(ScreenLine line) override {
    for (const ScreenPoint p : {line.p1, line.p2})
      if (p.x < 1 || p.x > 474 || p.y < 1 || p.y > 177) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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

  if (ParseProgramFile(FormatProgramFile(lines), 0) != lines) std::abort();

  CheckedScreen screen;
  double r = 0.5;
  Interpreter interpreter(screen, RandomSource{[] {}, [&r] { return r = r * 0.7 + 0.1; }});
  interpreter.StartRun();
  for (const std::string& line : lines) {
    const StatementResult result = interpreter.Execute(parta::Cp866View::FromBytes(line));
    if (result.error != ErrorCode::None || result.stop) break;
  }
  return 0;
}
