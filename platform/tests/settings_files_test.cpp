/*
 * Checks how settings are put together from a machine file, a user file and environment variables,
 * with the later layer winning key by key, and how bad input is refused. Most cases go through the
 * fixture's load, which writes the two files into a temporary folder, sets the variables around
 * load_settings and hands back the settings with their sources. Cases about special files or about
 * finding the files call load_settings or settings_files_from_env directly. The environment is
 * shared by the whole process, so the fixture empties it of these variables first and restores it
 * at the end.
 */
#include "parta/settings_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A variable that affects loading belongs in this list; otherwise its value in the shell that
// starts the tests could change the results.
constexpr const char* kVars[] = {
    "PARTA_PRINTER",   "PARTA_PACE",    "PARTA_SOUND",   "PARTA_FULLSCREEN", "PARTA_DATA",
    "PARTA_CLASS",     "PARTA_KIOSK",   "PARTA_PALETTE", "PARTA_BACKEND",    "PARTA_CONFIG",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME",          "PARTA_KEYS",       "PARTA_SYSTEM_CONFIG"};

// The variables cleared for each case, the old values back afterwards.
class SettingsFilesTest : public ::testing::Test {
 protected:
  // Each old value is copied into a string before unsetenv, since the pointer from getenv need not
  // stay valid after it. class.txt is there for the cases that name a class list.
  SettingsFilesTest() {
    for (const char* v : kVars) {
      if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
      unsetenv(v);
    }
    testing::write_file(dir.path() / "class.txt", "Аня\n");
  }
  // Clears what the test itself set before restoring, so a variable that was unset at the start
  // ends unset too.
  ~SettingsFilesTest() override {
    for (const char* v : kVars) unsetenv(v);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }

  // Loads with the machine's and the user's file holding these texts
  // (nothing: no such file) and the variables set.
  LoadedSettings load(const std::optional<std::string>& machine,
                      const std::optional<std::string>& user,
                      const std::map<std::string, std::string>& vars = {}) {
    SettingsFiles files{dir.path() / "etc.conf", dir.path() / "user.conf", false};
    // A test may call load several times, so files from the call before are removed; removing an
    // absent file is no error.
    fs::remove(*files.machine);
    fs::remove(*files.user);
    if (machine) testing::write_file(*files.machine, *machine);
    if (user) testing::write_file(*files.user, *user);
    for (const auto& [name, value] : vars) setenv(name.c_str(), value.c_str(), 1);
    LoadedSettings loaded = load_settings(files);
    for (const auto& [name, value] : vars) unsetenv(name.c_str());
    return loaded;
  }

  // The "?" for an unlisted key matches no expected origin, so the comparison fails and shows it.
  static std::string origin(const LoadedSettings& l, const std::string& key) {
    for (const SettingSource& s : l.sources)
      if (s.key == key) return s.origin;
    return "?";
  }

  TempDir dir;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SettingsFilesTest, UserOverMachineAndEnvironmentOverBoth) {
  const std::string etc = (dir.path() / "etc.conf").string();
  const std::string user = (dir.path() / "user.conf").string();
  // The origin tells which layer won: "default", "file:PATH:LINE" or "env:NAME".
  struct Case {
    const char* name;
    std::optional<std::string> machine, user;
    std::map<std::string, std::string> vars;
    double pace;
    std::string origin;
  };
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, {}, 1.0, "default"},
      {"machine", "pace = 2\n", std::nullopt, {}, 2.0, "file:" + etc + ":1"},
      {"user_over_machine", "pace = 2\n", "# mine\n\npace=3\n", {}, 3.0, "file:" + user + ":3"},
      {"user_other_key", "pace = 2\n", "sound = off\n", {}, 2.0, "file:" + etc + ":1"},
      {"env_over_both", "pace = 2\n", "pace = 3\n", {{"PARTA_PACE", "4"}}, 4.0, "env:PARTA_PACE"},
      {"comments",
       "; one\n# two\npace = 5 ; inline\n",
       std::nullopt,
       {},
       5.0,
       "file:" + etc + ":3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoadedSettings l = load(c.machine, c.user, c.vars);
    EXPECT_EQ(l.settings.pace, c.pace);
    EXPECT_EQ(origin(l, "pace"), c.origin);
  }
}

TEST_F(SettingsFilesTest, ReadsEveryKey) {
  const fs::path d = dir.path();
  fs::create_directory(d / "share");
  const LoadedSettings l = load(
      "printer = |lp -d room12\npace = 0.5\nsound = off\nfullscreen = on\ndata = share\n"
      "class = class.txt\nkiosk = on\nkeybar = on\npalette = projector\nprint_timeout = 90\n",
      std::nullopt);
  const Settings& s = l.settings;
  EXPECT_EQ(s.printer, "|lp -d room12");
  EXPECT_EQ(s.pace, 0.5);
  EXPECT_FALSE(s.sound);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.data_dir, d / "share");  // relative to the file's folder
  // No key sets printer_dir; it follows from data.
  EXPECT_EQ(s.printer_dir, d / "share" / "printer");
  EXPECT_EQ(s.class_list, d / "class.txt");
  EXPECT_TRUE(s.kiosk);
  EXPECT_TRUE(s.keybar);
  EXPECT_EQ(s.palette, TextPalette::Projector);
  EXPECT_EQ(s.print_timeout, 90);
  // One source for each of the ten keys, with printer first.
  ASSERT_EQ(l.sources.size(), 10u);
  EXPECT_EQ(l.sources[0].key, "printer");
  EXPECT_EQ(l.sources[0].value, "|lp -d room12");

  // The same from the environment, relative to the current folder.
  const LoadedSettings e = load(std::nullopt, std::nullopt,
                                {{"PARTA_PRINTER", "offline"},
                                 {"PARTA_SOUND", "off"},
                                 {"PARTA_FULLSCREEN", "on"},
                                 {"PARTA_DATA", (d / "share").string()},
                                 {"PARTA_CLASS", (d / "class.txt").string()},
                                 {"PARTA_KIOSK", "on"},
                                 {"PARTA_PALETTE", "cga"}});
  EXPECT_EQ(e.settings.printer, "offline");
  EXPECT_FALSE(e.settings.sound);
  EXPECT_TRUE(e.settings.fullscreen && e.settings.kiosk);
  EXPECT_EQ(e.settings.data_dir, d / "share");
  EXPECT_EQ(origin(e, "class"), "env:PARTA_CLASS");
}

TEST_F(SettingsFilesTest, RefusesBadLinesWithTheFileTheLineAndWhatIsAllowed) {
  const std::string etc = (dir.path() / "etc.conf").string();
  testing::write_file(dir.path() / "afile", "x");
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after "FILE:"
  };
  // Each message starts with the number of the line at fault. A "#" opens a comment only at the
  // start of a line, so "5 # five" is refused as a value, though "5 ; inline" above is read as 5.
  // The NUL case passes the length 20 (16 characters, the NUL, then "yz" and the newline) because
  // a plain literal would end at the NUL.
  const Case cases[] = {
      {"unknown_key", "pace = 1\ncolour = red\n",
       "2: unknown key \"colour\"; the keys are printer, pace, sound, fullscreen, data, class, "
       "kiosk, keybar, palette, print_timeout"},
      {"no_equals", "\npace 1\n", "2: expected KEY = VALUE (or a # comment)"},
      {"section", "[suite]\npace = 1\n", "1: sections are not used"},
      {"continued", "pace = 1\n  2\n", "2: a line begins with blanks"},
      {"twice", "pace = 1\nsound = on\npace = 2\n", "3: pace is given twice (first on line 1)"},
      {"pace_word", "pace = fast\n", "1: pace = \"fast\": expected a number from 0 to 100"},
      {"pace_high", "pace = 101\n", "1: pace = \"101\": expected a number from 0 to 100"},
      {"pace_empty", "pace =\n", "1: pace = \"\": expected a number from 0 to 100"},
      {"hash_after_value", "pace = 5 # five\n",
       "1: pace = \"5 # five\": expected a number from 0 to 100"},
      {"sound", "sound = yes\n", "1: sound = \"yes\": expected on or off"},
      {"fullscreen", "fullscreen = 1\n", "1: fullscreen = \"1\": expected on or off"},
      {"kiosk", "kiosk = On\n", "1: kiosk = \"On\": expected on or off"},
      {"palette", "palette = ega\n", "1: palette = \"ega\": expected cga or projector"},
      {"printer", "printer =\n", "1: printer = \"\": expected a file, |COMMAND or offline"},
      // A command with its | forgotten would be a file beside this one.
      {"printer_command", "printer = lp -d room12\n",
       "1: printer = \"lp -d room12\": expected a file, |COMMAND or offline (a command needs "
       "the | before it: |lp -d room12)"},
      {"printer_program_on_path", "printer = sh -c true\n",
       "1: printer = \"sh -c true\": expected a file, |COMMAND or offline"},
      {"printer_lpr", "printer = lpr\n", "1: printer = \"lpr\": expected a file"},
      {"print_timeout_zero", "print_timeout = 0\n",
       "1: print_timeout = \"0\": expected seconds from 1 to 3600"},
      {"print_timeout_word", "print_timeout = 30s\n",
       "1: print_timeout = \"30s\": expected seconds from 1 to 3600"},
      {"data_file", "data = afile\n", "1: data = \"afile\": expected a folder"},
      {"class_missing", "class = none.txt\n", "1: class = \"none.txt\": expected a class list"},
      {"long_line", "printer = " + std::string(300, 'x') + "\n",
       "1: the line is longer than 198 characters"},
      {"nul_in_value", std::string("printer = /srv/x\0yz\n", 20), "1: a NUL byte"},
      {"control_char", "pace = 1\x01\n", "1: a control character"},
      {"colon", "pace: 5\n", "1: expected KEY = VALUE"},
      {"colon_before_equals", "pace: x = 5\n", "1: expected KEY = VALUE"},
      {"no_key", "= 5\n", "1: expected KEY = VALUE"},
      {"not_utf8", "printer = /srv/\xE9t\xE9\n", "1: not UTF-8 text"},
      {"raw_without_command", "printer = |raw:\n", "1: printer = \"|raw:\": expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      load(c.text, std::nullopt);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      // Only as much of the text is compared as the case spells out, plus the path and its colon,
      // so a case may give just the beginning of a long message.
      EXPECT_EQ(std::string(e.what()).substr(0, etc.size() + 1 + c.message.size()),
                etc + ":" + c.message);
    }
  }
}

// The limit counts characters, not bytes, and not the line end.
TEST_F(SettingsFilesTest, TakesLongCyrillicLinesAndCrlfUpToTheLimit) {
  std::string full = "printer = /";  // 11 characters, then 187 of two bytes each
  for (int i = 0; i < 187; ++i) full += "д";
  // Both lines end in CRLF; the carriage return must neither reach the values nor count towards
  // the 198 characters.
  const LoadedSettings l = load("pace = 2\r\n" + full + "\r\n", std::nullopt);
  EXPECT_EQ(l.settings.pace, 2.0);
  // Skips the 10 characters of "printer = ", leaving the absolute path, which is taken as written.
  EXPECT_EQ(l.settings.printer, full.substr(10));
  // One more letter makes 199 characters.
  EXPECT_THROW(load(full + "д\n", std::nullopt), SettingsError);
}

// A settings file that is no file ends the start at once, by name.
TEST_F(SettingsFilesTest, RefusesFifosDevicesFoldersAndHugeFiles) {
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir.path() / "huge.conf";
  // 71680 bytes, above the limit of 65536.
  testing::write_file(huge, std::string(70 * 1024, '#'));
  struct Case {
    const char* name;
    fs::path file;
    const char* why;
  };
  for (const Case& c :
       {Case{"fifo", fifo, "not a regular file"}, Case{"zero", "/dev/zero", "not a regular file"},
        Case{"folder", dir.path(), "a folder, not a file"},
        Case{"huge", huge, "larger than 64 KB"}}) {
    SCOPED_TRACE(c.name);
    try {
      load_settings({std::nullopt, c.file, true});
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()),
                c.file.string() + ": cannot read the settings file: " + c.why);
    }
  }
  // /dev/null is accepted although it is a device and the file is required to exist.
  EXPECT_NO_THROW(load_settings({std::nullopt, fs::path("/dev/null"), true}));
}

// Only a file that is not there is passed over; one that cannot be looked
// at (behind a folder without access, or a file where a folder should be)
// is an error that names it.
TEST_F(SettingsFilesTest, AnUnreadableUserFileIsAnError) {
  const fs::path closed = dir.path() / "closed";
  fs::create_directories(closed);
  testing::write_file(closed / "parta.conf", "pace = 2\n");
  testing::write_file(dir.path() / "afile", "x");
  // Here a plain file stands where the folder should be, so the lookup fails in another way than
  // for a missing file.
  std::vector<fs::path> files = {dir.path() / "afile" / "parta.conf"};
  if (::geteuid() != 0) {  // root looks into every folder
    fs::permissions(closed, fs::perms::none);
    files.push_back(closed / "parta.conf");
  }
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    try {
      // The file is not required to exist, so the error has to come from the failed lookup itself.
      load_settings({std::nullopt, file, false});
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      EXPECT_EQ(std::string(e.what()).find(file.string() + ": cannot read the settings file: "), 0u)
          << e.what();
    }
  }
  // Access is given back so that TempDir can empty and remove the folder.
  fs::permissions(closed, fs::perms::owner_all);
  // A missing folder counts as a missing file and is passed over.
  EXPECT_NO_THROW(load_settings({std::nullopt, dir.path() / "absent" / "parta.conf", false}));
}

// An empty class at a later layer switches the list off.
TEST_F(SettingsFilesTest, AnEmptyClassSwitchesTheListOff) {
  const std::string list = "class = class.txt\n";
  EXPECT_TRUE(load(list, std::nullopt).settings.class_list);
  EXPECT_FALSE(load(list, "class =\n").settings.class_list);
  // A variable set to the empty string counts as given; only an unset one leaves the list from the
  // file in force.
  EXPECT_FALSE(load(list, std::nullopt, {{"PARTA_CLASS", ""}}).settings.class_list);
}

TEST_F(SettingsFilesTest, TheSystemFileCanBeLeftOut) {
  // The word "none" means no machine file, while another value is taken as its path.
  setenv("PARTA_SYSTEM_CONFIG", "none", 1);
  EXPECT_FALSE(settings_files_from_env().machine);
  setenv("PARTA_SYSTEM_CONFIG", "/tmp/x.conf", 1);
  EXPECT_EQ(settings_files_from_env().machine, fs::path("/tmp/x.conf"));
}

// Only a value that names a program is taken for a forgotten "|": a file's
// name may hold blanks, and a path is a file.
TEST_F(SettingsFilesTest, APrinterFileMayLookLikeAnything) {
  const fs::path d = dir.path();
  for (const std::string v : {"lpt.prn", "out file.prn", "./lp", "/dev/usb/lp0"}) {
    SCOPED_TRACE(v);
    // A relative name is joined to the settings file's folder and tidied, so "./lp" becomes lp in
    // that folder; joining an absolute path such as /dev/usb/lp0 yields that path alone.
    EXPECT_EQ(load("printer = " + v + "\n", std::nullopt).settings.printer,
              (d / v).lexically_normal().string());
  }
}

TEST_F(SettingsFilesTest, RefusesBadVariablesAndAMissingNamedFile) {
  struct Case {
    const char* name;
    const char* variable;
    const char* value;
  };
  for (const Case& c :
       {Case{"sound", "PARTA_SOUND", "loud"}, Case{"kiosk", "PARTA_KIOSK", "yes"},
        Case{"palette", "PARTA_PALETTE", "vga"}, Case{"class", "PARTA_CLASS", "/no/such/list"},
        Case{"keys_folder", "PARTA_KEYS", "/"}}) {
    SCOPED_TRACE(c.name);
    try {
      load(std::nullopt, std::nullopt, {{c.variable, c.value}});
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      // An error from a variable begins with the variable's name, where one from a file begins
      // with the path.
      EXPECT_EQ(std::string(e.what()).find(c.variable), 0u) << e.what();
    }
    // When load_settings throws, load does not get to its own unsetenv loop, so the variable is
    // still set here and would spoil the next case.
    unsetenv(c.variable);
  }
  // PARTA_CONFIG names a file that must be there; the usual user file need not.
  setenv("PARTA_CONFIG", (dir.path() / "trial.conf").string().c_str(), 1);
  // trial.conf is never written, so loading must fail because the file was named outright.
  const SettingsFiles named = settings_files_from_env();
  EXPECT_TRUE(named.user_must_exist);
  EXPECT_THROW(load_settings(named), SettingsError);
  unsetenv("PARTA_CONFIG");
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  const SettingsFiles usual = settings_files_from_env();
  EXPECT_EQ(usual.user, dir.path() / "parta" / "parta.conf");
  EXPECT_EQ(usual.machine, fs::path("/etc/parta/parta.conf"));
  // The machine file is left out so that an /etc/parta/parta.conf on the computer running the
  // tests cannot affect the result.
  EXPECT_NO_THROW(load_settings({std::nullopt, usual.user, false}));
}

TEST_F(SettingsFilesTest, NoDataFolderWithoutAnAbsoluteHome) {
  EXPECT_TRUE(load(std::nullopt, std::nullopt).settings.data_dir.empty());
  // Relative values are passed over rather than resolved against the current folder. With HOME=/h
  // and no XDG_DATA_HOME, the folder is the usual one below HOME.
  EXPECT_TRUE(load(std::nullopt, std::nullopt, {{"HOME", "rel"}, {"XDG_DATA_HOME", "rel"}})
                  .settings.data_dir.empty());
  EXPECT_EQ(load(std::nullopt, std::nullopt, {{"HOME", "/h"}}).settings.data_dir,
            fs::path("/h/.local/share/parta"));
}

}  // namespace
}  // namespace parta
