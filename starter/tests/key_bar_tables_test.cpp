// The key bar's table that a program's screen declares: the keys it takes
// there, in its own words, and every key by a name the key bar can press.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lesson_table.h"
#include "menu.h"
#include "parta/session.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"

namespace parta::starter {
namespace {

// Each table row names a program, a key script and what the key bar must and must not hold. The
// test finds the program through program_named, plays the script in a headless session and reads
// the key bar from the frame the run ends on. It then gives the name of each key in that bar,
// single characters aside, to a new session as a script of its own. An unknown program name
// throws, so a mistyped row fails instead of checking nothing.
const ProgramInfo& program_named(std::string_view name) {
  if (name == "menu") return menu::program();
  for (const LessonProgram& lesson : built_lessons())
    if (lesson.name == name) return lesson.program();
  throw std::invalid_argument("no program " + std::string(name));
}

// The script runs before the bar is read, so a row describes the screen the script stops on. An
// empty script checks the program's first screen.
struct BarCase {
  const char* name;
  const char* program;
  std::string keys;                // to the screen
  // These are compared with KeyBarKey's own ==, while lacks is matched by name alone and needs no
  // label.
  std::vector<KeyBarKey> has;      // among its keys
  std::vector<std::string> lacks;  // not among them
};
PARTA_PRINTS_FIELDS(BarCase)

class KeyBarTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(KeyBarTable, TheScreenDeclaresTheKeysItTakes) {
  const BarCase& c = GetParam();
  testing::TempDir dir;
  Settings settings = Settings::headless(dir.path(), c.keys);
  settings.seed = 7;
  Session session(std::move(settings), std::make_unique<HeadlessHost>());
  const RunResult r = session.run(program_named(c.program));
  // The script must run out while the program still waits for a key. A program that ended by
  // itself would leave the frame of some other moment, so nothing after this would be worth
  // checking.
  ASSERT_EQ(r.exit_code, kExitScriptExhausted);
  const std::vector<KeyBarKey>& bar = r.frame.key_bar;
  for (const KeyBarKey& k : c.has)
    EXPECT_NE(std::find(bar.begin(), bar.end(), k), bar.end()) << k.name << " " << k.label;
  for (const std::string& name : c.lacks)
    EXPECT_TRUE(std::none_of(bar.begin(), bar.end(), [&](const KeyBarKey& k) {
      return k.name == name;
    })) << name;
  // Each key is one a key script names (or a character of its own), so a
  // bar can press it.
  for (const KeyBarKey& k : bar) {
    // size() counts bytes, so only single-byte names such as "1" on the hanoi game screen are
    // skipped.
    if (k.name.size() == 1) continue;
    testing::TempDir other;
    // Building the session is the whole check and nothing is run. It gets its own directory
    // because the session above is still alive and uses dir.
    EXPECT_NO_THROW(
        Session(Settings::headless(other.path(), k.name), std::make_unique<HeadlessHost>()))
        << k.name;
  }
}

const std::string kGeometryEditor = "Enter ";
// The first Enter leads to the work screen, where F1 is labelled Y1, as the plotter_work_screen
// row shows. The rest of the script goes on from there to the analysis.
const std::string kAnalysis = "Enter F1 \"x\" Enter Down Enter ";

// Several rows take one program to different screens to show that the bar follows the screen:
// hanoi has Left but no 1 in its menu, and 1 but no Left in the game.
INSTANTIATE_TEST_SUITE_P(
    Screens, KeyBarTable,
    ::testing::Values(
        BarCase{"menu_lists", "menu", "", {{"F1", "Подсказка"}, {"Down", "↓"}, {"Esc", "Esc"}}, {}},
        BarCase{"geometry_menu", "geometry", "", {{"Enter", "Enter"}, {"Up", "↑"}}, {"F1", "Esc"}},
        BarCase{
            "geometry_editor",
            "geometry",
            kGeometryEditor,
            {{"F1", "точка"}, {"F10", "перпендикуляр"}, {"Alt+F5", "УГОЛ"}, {"Alt+F10", "стоп"}},
            {}},
        BarCase{"plotter_work_screen",
                "plotter",
                "Enter",
                {{"F1", "Y1"}, {"F3", "Y3"}, {"Up", "↑"}, {"Esc", "Esc"}},
                {"Left"}},
        BarCase{"plotter_polar_work_screen", "plotter", "Right Enter", {{"Up", "↑"}}, {"F1"}},
        BarCase{"plotter_analysis",
                "plotter",
                kAnalysis,
                {{"Right", "→ шаг1"}, {"Ctrl+Left", "← шаг10"}, {"Esc", "Esc"}},
                {"F1", "Up"}},
        BarCase{"phones_card", "phones", "", {{"F2", "Запомнить"}, {"Tab", "Tab"}}, {}},
        BarCase{"hanoi_menu", "hanoi", "", {{"Left", "←"}, {"Enter", "Enter"}}, {"1"}},
        BarCase{"hanoi_game",
                "hanoi",
                "Right Right Enter",
                {{"1", "1"}, {"3", "3"}, {"Esc", "Esc"}},
                {"Left"}},
        BarCase{"genetics_parents",
                "genetics",
                "Right Enter",
                {{"Up", "↑"}, {"Enter", "Enter"}, {"Esc", "Esc"}},
                {}},
        BarCase{"painter", "painter", "", {{"Ctrl+PgDn", "Ctrl+PgDn"}, {"Home", "Home"}}, {}}),
    testing::CaseName());

}  // namespace
}  // namespace parta::starter
