/*
 * Checks Settings::from_env, which builds the settings from environment variables, and
 * Settings::headless, which builds them from a directory and a key script. The environment is
 * shared by the whole process, so the SettingsEnv fixture saves and clears the listed variables
 * before each of its tests and restores them afterwards. Its tests set only what they need and
 * then call from_env, which reads the variables anew each time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "parta/session.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

using testing::TempDir;

// A variable that a test sets has to be listed here, or its value would outlast the test and a
// value from outside could sway the result.
constexpr const char* kVars[] = {"PARTA_BACKEND", "PARTA_KEYS",    "PARTA_SNAP_DIR",
                                 "PARTA_DRIVES",  "PARTA_PRINTER", "PARTA_HANDOFF",
                                 "PARTA_SEED",    "PARTA_CLOCK",   "PARTA_SOUND_LOG",
                                 "PARTA_PACE",    "XDG_DATA_HOME", "PARTA_PALETTE"};

// Clears the variables for a test and puts the old values back afterwards.
class SettingsEnv : public ::testing::Test {
 protected:
  SettingsEnv() {
    for (const char* v : kVars) {
      // The value is copied into a string before unsetenv, since the pointer from getenv may not
      // stay valid once the environment changes.
      if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
      unsetenv(v);
    }
  }
  ~SettingsEnv() override {
    // All are cleared first, because a variable that was unset before the test has no entry in
    // saved_ and would otherwise keep the test's value.
    for (const char* v : kVars) unsetenv(v);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static void set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SettingsEnv, DefaultsToTheWindowOnTheStartDirectory) {
  set("XDG_DATA_HOME", "/data/home");
  const Settings s = Settings::from_env();
  EXPECT_EQ(s.backend, "window");
  EXPECT_EQ(s.drives.at('C'), std::filesystem::current_path());
  EXPECT_EQ(s.start_dir, std::filesystem::current_path());
  EXPECT_EQ(s.current_drive, 'C');
  EXPECT_EQ(s.pace, 1.0);
  EXPECT_EQ(s.palette, TextPalette::Cga);
  // The data folder is XDG_DATA_HOME with parta appended, and the printer folder lies inside it.
  EXPECT_EQ(s.data_dir, std::filesystem::path("/data/home/parta"));
  EXPECT_EQ(s.printer_dir, std::filesystem::path("/data/home/parta/printer"));
  // Drive C is present by default, so this flag is what tells a default map from one that was
  // asked for.
  EXPECT_FALSE(s.drives_given);
  EXPECT_FALSE(s.snap_dir || s.keys || s.seed || s.clock || s.handoff || s.sound_log);
}

TEST_F(SettingsEnv, ReadsEveryVariable) {
  TempDir dir;
  const auto d = dir.path();
  std::filesystem::create_directory(d / "c");
  std::filesystem::create_directory(d / "d");
  set("PARTA_BACKEND", "headless");
  set("PARTA_KEYS", (d / "keys.txt").string());
  set("PARTA_SNAP_DIR", (d / "new" / "snaps").string());  // made when missing
  set("PARTA_DRIVES", "d=" + (d / "d").string() + ";C=" + (d / "c").string() + ";");
  set("PARTA_PRINTER", "|lpr");
  set("PARTA_HANDOFF", (d / "handoff").string());
  set("PARTA_SEED", "4294967295");
  set("PARTA_CLOCK", "2024-01-02 03:04:05");
  set("PARTA_SOUND_LOG", (d / "sound.log").string());
  set("PARTA_PALETTE", "projector");
  const Settings s = Settings::from_env();
  EXPECT_EQ(s.backend, "headless");
  EXPECT_EQ(s.keys, d / "keys.txt");
  EXPECT_EQ(s.snap_dir, d / "new" / "snaps");
  EXPECT_TRUE(std::filesystem::is_directory(d / "new" / "snaps"));
  // Drive letters are stored in upper case, so d becomes D, and the semicolon after the last entry
  // adds no drive.
  EXPECT_EQ(s.drives, (std::map<char, std::filesystem::path>{{'C', d / "c"}, {'D', d / "d"}}));
  EXPECT_TRUE(s.drives_given);
  EXPECT_EQ(s.printer, "|lpr");
  EXPECT_EQ(s.handoff, d / "handoff");
  // This is the largest value an unsigned 32-bit seed can hold; one more is refused in the test
  // below.
  EXPECT_EQ(s.seed, 4294967295u);
  EXPECT_EQ(s.clock, "2024-01-02 03:04:05");
  EXPECT_EQ(s.sound_log, d / "sound.log");
  EXPECT_EQ(s.palette, TextPalette::Projector);
  EXPECT_EQ(s.pace, 0.0);  // headless is unthrottled unless PARTA_PACE says otherwise
  set("PARTA_PACE", "2.5");
  EXPECT_EQ(Settings::from_env().pace, 2.5);
}

TEST_F(SettingsEnv, BadValuesNameTheVariable) {
  // Several of these values are near misses: 12x starts with a valid number, nan and inf are
  // floating-point spellings that number parsers commonly accept, and C= with c= names one drive
  // twice. A folder under /proc cannot be created, even by root.
  const std::pair<const char*, const char*> cases[] = {
      {"PARTA_BACKEND", "tty"},       {"PARTA_DRIVES", "C:/tmp"},
      {"PARTA_DRIVES", "1=/tmp"},     {"PARTA_DRIVES", "C=/no/such/dir"},
      {"PARTA_SNAP_DIR", "/proc/no"}, {"PARTA_SEED", "-1"},
      {"PARTA_SEED", "4294967296"},   {"PARTA_SEED", "12x"},
      {"PARTA_CLOCK", "2024-01-02"},  {"PARTA_PACE", "-1"},
      {"PARTA_PACE", "fast"},         {"PARTA_PACE", "nan"},
      {"PARTA_PACE", "inf"},          {"PARTA_PACE", "1e9"},
      {"PARTA_DRIVES", "C=/tmp;c=/"}, {"PARTA_PALETTE", "dark"},
  };
  for (const auto& [name, value] : cases) {
    set(name, value);
    try {
      Settings::from_env();
      // This records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << name << "=" << value << " accepted";
    } catch (const std::invalid_argument& e) {
      // The message must contain the variable's name, so that a user can tell which setting to
      // correct.
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
    // Without this the next call could throw over the previous case's variable and hide what the
    // new value does.
    unsetenv(name);
  }
}

TEST(SettingsHeadless, UsesTheDirectoryForEverything) {
  // The test does not create this folder; its path is only compared.
  const Settings s = Settings::headless("/tmp/x", "Enter");
  EXPECT_EQ(s.backend, "headless");
  EXPECT_EQ(s.key_text, "Enter");
  EXPECT_EQ(s.drives, (std::map<char, std::filesystem::path>{{'C', "/tmp/x"}}));
  EXPECT_EQ(s.start_dir, std::filesystem::path("/tmp/x"));
  // Here the printer folder is PRINTER directly in the given directory, not printer under a data
  // folder as with from_env.
  EXPECT_EQ(s.printer_dir, std::filesystem::path("/tmp/x/PRINTER"));
  EXPECT_EQ(s.pace, 0.0);
  EXPECT_FALSE(s.snap_dir);
}

}  // namespace
}  // namespace parta
