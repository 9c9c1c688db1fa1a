// Running the lesson headless and reading its screen: the pegs as a picture
// computed from the disks they should hold, and the raised texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hanoi.h"
#include "parta/session.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/key_scripts.h"
#include "solution.h"
#include "towers.h"

namespace parta::hanoi::testing {

using parta::testing::GlyphSheet;
using parta::testing::ReadSnapshot;
using parta::testing::Repeat;
using parta::testing::Screen;
using parta::testing::TempDir;

struct ScriptedRun {
  TempDir dir;
  RunResult result;
  explicit ScriptedRun(const std::string& keys) {
    Settings settings = Settings::headless(dir.path(), keys);
    settings.sound_log = sound_log();
    Session session(std::move(settings), std::make_unique<HeadlessHost>());
    result = session.run(program());
  }
  std::filesystem::path sound_log() const { return dir.path() / "sound.log"; }
  Screen snap(const std::string& name) const { return ReadSnapshot(dir.path() / (name + ".pgm")); }

  // Each alarm ends with the one NoSound it makes.
  int alarms() const {
    std::ifstream in(sound_log());
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line == "nosound";
    return n;
  }
};

// What the pegs should hold: the disks on their levels and the disk that
// hovers on level 0 over a peg, if any.
struct Pegs {
  Towers towers;
  std::optional<std::pair<int, int>> hovering;  // peg, disk
};

// The first peg's stack after the given moves.
inline Pegs AfterMoves(int disks, const std::vector<Move>& moves) {
  Pegs p{StackOnFirstPeg(disks), {}};
  for (const Move& m : moves) {
    const int disk = TopDisk(p.towers, m.from);
    p.towers.set(m.from, TopLevel(p.towers, m.from), kNoDisk);
    p.towers.set(m.to, TopLevel(p.towers, m.to) - 1, disk);
  }
  return p;
}

inline Pegs Lifted(Pegs p, int peg) {
  const int disk = TopDisk(p.towers, peg);
  p.towers.set(peg, TopLevel(p.towers, peg), kNoDisk);
  p.hovering = {peg, disk};
  return p;
}

// The colour of a pixel of the pegs' area (rows 50 .. 161): disks of size s
// reach 5 (s + 1) pixels either side of the peg's centre 110 p + 50 in the
// colours 1, 2, 3, 1, ...; the rod is three pixels wide in colour 3 on
// levels 4 .. 13.
inline int PegPixel(const Pegs& p, int x, int y) {
  const int peg = x / 110, level = (y - 50) / 8, from_centre = std::abs(x - (110 * peg + 50));
  int disk = p.towers.at(peg, level);
  if (level == 0 && p.hovering && p.hovering->first == peg) disk = p.hovering->second;
  if (disk != kNoDisk) return from_centre <= 5 * (disk + 1) ? disk % 3 + 1 : 0;
  return level >= 4 && from_centre <= 1 ? 3 : 0;
}

inline ::testing::AssertionResult ShowsPegs(const Screen& s, const Pegs& p) {
  for (int y = 50; y <= 161; ++y)
    for (int x = 0; x < 320; ++x)
      if (s.at(x, y) != PegPixel(p, x, y))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << s.at(x, y)
                                             << ", not " << PegPixel(p, x, y);
  return ::testing::AssertionSuccess();
}

inline bool GlyphSet(std::string_view cp866, int col, int row) {
  if (col < 0 || row < 0 || row > 7 || col >= 8 * static_cast<int>(cp866.size())) return false;
  const int code = static_cast<std::uint8_t>(cp866[static_cast<std::size_t>(col / 8)]);
  return GlyphSheet().at(8 * (code % 80) + col % 8, 8 * (code / 80) + row) != 0;
}

// A text at (x, y) in `colour` with the same text over it at (x - 2, y + 1)
// in `shadow`, over a bar of `bar` colour that reaches `bar_below` rows under
// the text's top (and black where the bar is not).
inline ::testing::AssertionResult ShowsRaised(const Screen& s, int x, int y, Cp866View text,
                                              int colour, int shadow, int bar = 0,
                                              int bar_below = 7) {
  const std::string_view cp866 = text.bytes();
  const int width = 8 * static_cast<int>(cp866.size());
  for (int py = y; py <= y + 8; ++py)
    for (int px = x - 2; px < x + width; ++px) {
      int expected = px >= x && py <= y + bar_below ? bar : 0;
      if (GlyphSet(cp866, px - x, py - y)) expected = colour;
      if (GlyphSet(cp866, px - x + 2, py - y - 1)) expected = shadow;
      if (s.at(px, py) != expected)
        return ::testing::AssertionFailure()
               << "pixel (" << px << ", " << py << ") is " << s.at(px, py) << ", not " << expected;
    }
  return ::testing::AssertionSuccess();
}

// The move counter: four places, red with a brown shadow.
inline ::testing::AssertionResult ShowsCounter(const Screen& s, const std::string& four_places) {
  return ShowsRaised(s, 102, 31, Cp866View::FromBytes(four_places), 2, 3);
}

}  // namespace parta::hanoi::testing
