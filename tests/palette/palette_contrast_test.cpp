// Every pair of text and background colour the suite shows on its text
// screens, and its contrast by the WCAG formula in each palette: the
// projector palette keeps every pair at 3:1 or more. The pairs are a table
// taken from the programs' sources; tours through the programs' screens keep
// it honest (a pair they meet that the table lacks fails).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graph/font.h"
#include "lesson_table.h"
#include "menu.h"
#include "parta/frame.h"
#include "parta/session.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

// Relative luminance of a 0xRRGGBB colour (WCAG 2).
double luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t c) {
    const double v = static_cast<double>(c & 0xFF) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrast(std::uint32_t a, std::uint32_t b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text colour pair as shown: foreground 0-15, background 0-7.
using ColorPair = std::pair<int, int>;

// A headless host that notes the colour pairs of every text frame it is
// shown, at each key wait and each throttle point (so a message shown for a
// moment counts too). A cell counts when its glyph has ink or the cursor
// stands on it.
class PairRecorder final : public Host {
 public:
  // Notes into pairs each pair not there yet, with the program's name.
  PairRecorder(std::map<ColorPair, std::string>& pairs, std::string program)
      : pairs_(pairs), program_(std::move(program)) {}
  void watch(const Frame& frame) { frame_ = &frame; }

  void present(const Frame& frame) override { note(frame); }
  void pace(long) override { note_current(); }
  void delay(int) override { note_current(); }

 private:
  void note_current() {
    if (frame_ != nullptr) note(*frame_);
  }
  void note(const Frame& f) {
    if (f.graphics || f.version == seen_version_) return;
    seen_version_ = f.version;
    const int cols = f.text_cols == 40 ? 40 : 80;
    for (int row = 0; row < kTextRows; ++row)
      for (int col = 0; col < cols; ++col) {
        const Cell& c = f.cell(col, row);
        const bool cursor =
            col == f.cursor_x && row == f.cursor_y && f.cursor_start <= f.cursor_end;
        if (!cursor && !has_ink(c.ch)) continue;
        const ColorPair pair{c.attr & 0x0F, (c.attr >> 4) & 0x07};
        if (pair.first == pair.second) continue;  // nothing to read: the cell is all background
        pairs_.emplace(pair, program_);
      }
  }
  static bool has_ink(std::uint8_t ch) {
    for (std::uint8_t line : glyph16(ch))
      if (line != 0) return true;
    return false;
  }

  std::map<ColorPair, std::string>& pairs_;
  std::string program_;
  const Frame* frame_ = nullptr;
  std::uint64_t seen_version_ = ~0ull;
};

// The pairs the programs' sources set for text: foreground, background, where.
struct ShownPair {
  ColorPair pair;
  const char* where;
};
const ShownPair kShownPairs[] = {
    {{1, 0}, "menu background, card-file menu bar choice, geometry menu frame"},
    {{0, 1}, "geometry menu choice and editor bars"},
    {{2, 0}, "geometry texts"},
    {{1, 4}, "geometry: printer not ready"},
    {{7, 0}, "the start screen, card-file help"},
    {{15, 0}, "menu entry fields, card-file texts"},
    {{15, 1}, "menu lists, card-file titles and help line"},
    {{14, 1}, "card-file record window frame"},
    {{15, 2}, "card-file record count and messages"},
    {{15, 4}, "menu and launcher messages, card-file list status"},
    {{15, 6}, "menu entry editor"},
    {{0, 7}, "card-file field bars and menus"},
};

struct Tour {
  const char* program;
  const char* keys;
  const char* printer = "";  // PARTA_PRINTER for the tour
};

// Through the menus, lists, editors and messages of each program; those that
// draw on the graphics screen only show no text pair.
const Tour kTours[] = {
    {"menu", "Down Down Right Left Ins \"Ab\" Tab Esc Esc Enter Ins Esc Esc F2 Esc Enter"},
    {"geometry",
     "Down Down Down Enter Space Up Up Up Enter \"A = \" F1 \"(1, 2)\" Enter \"B = \" Esc "
     "Down Down Down Down Enter Space Space Esc Down Enter Esc Down Enter Enter",
     "offline"},
    {"geometry", "Down Enter \"NONE\" Enter Esc Down Enter \"P\" Enter Esc Up Up Up Up Enter"},
    {"plotter", "Enter Esc Down Enter Esc Right Enter Esc Esc"},
    {"phones",
     "Enter \"1\" Tab Tab \"Иванов\" F2 Esc Right Enter Enter poll:100 Space Esc Right Enter Right "
     "Enter poll:100 Esc Left Enter Enter \"9999\" Enter Esc Enter \"1001\" Enter Right Right "
     "Enter "
     "Esc Esc Right Right Enter"},
    {"countries",
     "Right Enter Enter poll:100 Space Esc Left Enter Enter \"А\" Enter Right Enter "
     "Esc Esc Right Enter"},
    {"hanoi", "Esc"},
    {"genetics", "Esc"},
    {"logic", "Esc"},
    {"painter", "Esc"},
    {"projectile", "Esc"},
    {"matches", "Esc"},
};

const ProgramInfo* program_named(const std::string& name) {
  if (name == "menu") return &menu::program();
  for (const starter::LessonProgram& lesson : starter::built_lessons())
    if (lesson.name == name) return &lesson.program();
  return nullptr;
}

// Drive C as the first start lays it out: the catalogue and the sample card files.
void lay_out_drive(const fs::path& c) {
  const fs::path data = PARTA_DATA_OUT;
  fs::copy_file(data / "INDEX.DAT", c / "INDEX.DAT");
  for (const char* lesson : {"phones", "countries"})
    for (const auto& f : fs::directory_iterator(data / "lessons" / lesson))
      fs::copy_file(f.path(), c / f.path().filename(), fs::copy_options::skip_existing);
}

// Each pair shown, with the first program that showed it.
const std::map<ColorPair, std::string>& shown_pairs() {
  static const std::map<ColorPair, std::string> pairs = [] {
    std::map<ColorPair, std::string> seen;
    for (const Tour& tour : kTours) {
      const ProgramInfo* program = program_named(tour.program);
      if (program == nullptr) continue;  // not part of this build
      testing::TempDir dir;
      lay_out_drive(dir.path());
      auto recorder = std::make_unique<PairRecorder>(seen, tour.program);
      PairRecorder& watching = *recorder;
      Settings settings = Settings::headless(dir.path(), tour.keys);
      settings.printer = tour.printer;
      Session session(std::move(settings), std::move(recorder));
      watching.watch(session.frame());
      session.run(*program);
    }
    return seen;
  }();
  return pairs;
}

TEST(PaletteContrast, TheToursShowOnlyPairsOfTheTable) {
  std::set<ColorPair> listed;
  for (const ShownPair& p : kShownPairs) listed.insert(p.pair);
  const auto& shown = shown_pairs();
  ASSERT_GE(shown.size(), 8u);  // the tours reached the programs' screens
  for (const auto& [pair, program] : shown) {
    std::printf("colour %2d on %d  first shown by %s\n", pair.first, pair.second, program.c_str());
    EXPECT_TRUE(listed.contains(pair)) << program << " shows colour " << pair.first << " on "
                                       << pair.second << ", which is not in the table";
  }
}

TEST(PaletteContrast, EveryPairReadsOnAProjector) {
  double lowest_cga = 21;
  for (const ShownPair& p : kShownPairs) {
    const auto [fg, bg] = p.pair;
    const double cga = contrast(text_rgb(fg), text_rgb(bg));
    const double projector =
        contrast(text_rgb(fg, TextPalette::Projector), text_rgb(bg, TextPalette::Projector));
    lowest_cga = std::min(lowest_cga, cga);
    std::printf("colour %2d on %d  cga %5.2f  projector %5.2f  %s\n", fg, bg, cga, projector,
                p.where);
    EXPECT_GE(projector, 3.0) << "colour " << fg << " on " << bg << " (" << p.where << ")";
  }
  EXPECT_LT(lowest_cga, 3.0);  // what the projector palette is for
}

// The default palette is the CGA card's, which every snapshot shows.
TEST(PaletteContrast, TheDefaultIsTheCgaPalette) {
  const std::uint32_t cga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(text_rgb(c), cga[c]) << c;
    EXPECT_EQ(text_rgb(c, TextPalette::Cga), cga[c]) << c;
  }
}

}  // namespace
}  // namespace parta
