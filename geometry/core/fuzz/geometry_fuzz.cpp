// Feeds arbitrary construction programs through the reader, the interpreter
// and the screen drawing, and checks that nothing leaves the screen's
// coordinates. Bytes 1 - 20 of the input stand for the keywords 1 - 20, so
// the fuzzer reaches every statement form; a line break ends a statement;
// the bytes after a 0 feed the "@" points, eight to a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "parta/geometry/circle.h"
#include "parta/geometry/clipping.h"
#include "parta/geometry/interpreter.h"
#include "parta/geometry/keywords.h"
#include "parta/geometry/pick_cursor.h"
#include "parta/geometry/screen_drawing.h"

namespace {

using namespace parta::geometry;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool OnWindow(ScreenPoint p) { return p.x >= 1 && p.x <= 474 && p.y >= 1 && p.y <= 177; }

class CheckedScreen : public ScreenDrawing {
 public:
  explicit CheckedScreen(std::string_view picks) : picks_(picks) {}

 protected:
  void PutScreenPixel(ScreenPoint p) override {
    Check(p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767);
  }
  void DrawScreenLine(ScreenLine line) override { Check(OnWindow(line.p1) && OnWindow(line.p2)); }
  void ShowPanel(parta::Cp866View line1, parta::Cp866View line2) override {
    Check(line1.size() < 400 && line2.size() < 400);
  }
  void ClearDrawing() override {}
  WorldPoint PickPoint() override {
    // Raw doubles (huge, infinite, not a number) when the input has them,
    // else the cursor walked by key codes, as the screen would pick.
    if (picks_.size() >= 16) {
      WorldPoint p;
      std::memcpy(&p.x, picks_.data(), 8);
      std::memcpy(&p.y, picks_.data() + 8, 8);
      picks_.remove_prefix(16);
      return p;
    }
    WorldPoint p = kPickStart;
    for (const char c : picks_) {
      p = MovePickCursor(p, parta::PressedKey{true, static_cast<std::uint8_t>(c)});
    }
    picks_ = {};
    return p;
  }

 private:
  std::string_view picks_;
};

// Every named object drawn once more as each figure, straight through the
// pure functions.
void DrawAgain(const ObjectTable& table, const CircleTable& circles) {
  for (int i = 1; i < table.next_named(); ++i) {
    const GeoObject& o = table.entry(i);
    const WorldPoint p1 = o.point(0), p2 = o.point(1);
    for (const auto& line :
         {SegmentOnScreen(p1, p2), RayOnScreen(p1, p2), WholeLineOnScreen(p1, p2)}) {
      if (line) Check(OnWindow(line->p1) && OnWindow(line->p2));
    }
    const CircleSides sides = CircleOnScreen(p1, o.numbers[2], circles);
    Check(sides.count >= 0 && sides.count <= 120);
    for (int k = 0; k < sides.count; ++k) {
      const ScreenLine& side = sides.lines[static_cast<std::size_t>(k)];
      Check(OnWindow(side.p1) && OnWindow(side.p2));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view program = input.substr(0, zero);
  const std::string_view picks = zero == std::string_view::npos ? "" : input.substr(zero + 1);

  std::string text;
  for (const char c : program) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 1 && byte <= kKeywordCount) {
      text += KeywordText(byte).bytes();
    } else {
      text += c;
    }
  }

  CheckedScreen screen(picks);
  std::uint32_t state = 12345;
  Interpreter interpreter(screen, RandomSource{nullptr, [&state] {
                                                 state = state * 1103515245u + 12345u;
                                                 return (state >> 8) / 16777216.0;
                                               }});
  const CircleTable circles = MakeCircleTable();
  interpreter.StartRun();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const StatementResult r = interpreter.Execute(
        parta::Cp866View::FromBytes(std::string_view(text).substr(start, end - start)));
    Check(static_cast<int>(r.error) <= kErrorCount);
    Check(r.stored >= 0 && r.stored <= 126);
    if (r.error != ErrorCode::None || r.stop) {
      DrawAgain(interpreter.table(), circles);
      interpreter.StartRun();
    }
    start = end + 1;
  }
  DrawAgain(interpreter.table(), circles);
  return 0;
}
