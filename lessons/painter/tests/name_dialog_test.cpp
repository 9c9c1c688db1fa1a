#include <fstream>

#include "painter_test_support.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::painter::testing {
namespace {

struct Entry {
  const char* name;
  std::string typed;  // after the write tool started
  std::set<std::string> files;
  int alarms = 0;
};

PARTA_PRINTS_FIELDS(Entry)

class NameEntry : public ::testing::TestWithParam<Entry> {};

int count_lines(const fs::path& file, const std::string& line) {
  std::ifstream in(file);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

// Each entry ends with "Enter": if the dialog ended earlier, that Enter starts
// the write tool again and the script ends in an empty dialog.
TEST_P(NameEntry, WritesOnlyAConfirmedPlainName) {
  const Entry& e = GetParam();
  TestDir dir;
  Settings settings = Settings::headless(dir.drive(), select(Pen, Write) + "Enter " + e.typed);
  settings.sound_log = dir.root() / "sound.log";
  RunProgram(std::move(settings), program());
  EXPECT_EQ(dir.files(), e.files);
  EXPECT_EQ(fs::directory_iterator(dir.root())->path().filename(), "C");  // nothing beside drive C
  EXPECT_EQ(count_lines(dir.root() / "sound.log", "sound 200"), e.alarms);
  EXPECT_EQ(count_lines(dir.root() / "sound.log", "nosound"), e.alarms);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NameEntry,
    ::testing::Values(Entry{"FiveCharactersAndEnter", "\"abcde\" Enter", {"ABCDE.GRE"}},
                      Entry{"OneCharacter", "\"z\" Enter", {"Z.GRE"}},
                      Entry{"CyrillicName", "\"рис\" Enter", {"РИС.GRE"}},
                      Entry{"SixthCharacterEnds", "\"abcdef\" Enter", {}},
                      Entry{"EmptyName", "Enter", {}}, Entry{"EscEnds", "\"ab\" Esc Enter", {}},
                      Entry{"BackspaceEnds", "\"ab\" Backspace \"c\" Enter", {}},
                      Entry{"ExtendedKeyEnds", "\"ab\" Left \"c\" Enter", {}},
                      Entry{"DeleteCodeEnds", "\"ab\" code:127 Enter", {}},
                      Entry{"InnerDotKept", "\"a.b\" Enter", {"A.B.GRE"}},
                      // Refused with the alarm, and not counted among the six keys.
                      Entry{"ParentDirectory", "\"..\\\\x\" Enter", {"X.GRE"}, 3},
                      Entry{"Slash", "\"a/b\" Enter", {"AB.GRE"}, 1},
                      Entry{"DriveColon", "\"c:d\" Enter", {"CD.GRE"}, 1},
                      Entry{"WildcardsAndQuotes", "\"*?\\\"<>|q\" Enter", {"Q.GRE"}, 6},
                      Entry{"RefusedKeyNotCounted", "\"abcde/\" Enter", {"ABCDE.GRE"}, 1}),
    parta::testing::CaseName());

TEST(NameEntry, ShowsTheNameOnItsBoxAfterThePrompt) {
  TestDir dir;
  const RunResult r = run_painter(dir, select(Pen, Write) + "Enter \"abc\"");
  // " abc" in colour 0 on colour 1 from x = 204; the blank's column shows the box.
  for (int y = 192; y <= 199; ++y) EXPECT_EQ(pixel(r.frame, 204, y), 1) << y;
  EXPECT_EQ(pixel(r.frame, 204 + 4 * 8 - 1, 199), 1);
  EXPECT_EQ(pixel(r.frame, 204 + 4 * 8, 199), 0);
  EXPECT_EQ(pixel(r.frame, 203, 199), 0);
}

}  // namespace
}  // namespace parta::painter::testing
