// Settings from the settings files and the environment (PARTA_*), and for
// headless test runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "clock/clock.h"
#include "parta/session.h"
#include "parta/settings_files.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

// An empty variable counts as unset here. Where the two differ, as for PARTA_CLASS and
// PARTA_SYSTEM_CONFIG, the caller has to look at getenv itself.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

[[noreturn]] void bad(const char* name, const std::string& value, const std::string& why) {
  throw SettingsError(std::string(name) + "=\"" + value + "\": " + why);
}

// text is the part that names the folder, while value goes whole into the message, so a bad drive
// entry shows the full PARTA_DRIVES. A relative path is taken from the process's current folder.
// The error_code form does not throw, so a folder that cannot be looked at is refused like a
// missing one.
fs::path existing_dir(const char* name, const std::string& value, std::string_view text) {
  const fs::path dir = fs::absolute(fs::path(text));
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) bad(name, value, "not a directory: " + dir.string());
  return dir;
}

// "C=/host/dir;D=/other/dir"
std::map<char, fs::path> parse_drives(const std::string& value) {
  std::map<char, fs::path> drives;
  std::string_view rest = value;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view item = rest.substr(0, semi);
    // Without a further semicolon rest has to become empty: npos + 1 wraps to 0, and substr(0)
    // would give the same text again without end.
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    // Doubled or trailing semicolons do no harm: "C=/a;;D=/b;" gives two drives.
    if (item.empty()) continue;
    if (item.size() < 3 || item[1] != '=' || !std::isalpha(static_cast<unsigned char>(item[0])))
      bad("PARTA_DRIVES", value, "expected LETTER=DIRECTORY, got \"" + std::string(item) + "\"");
    // The letter is folded to upper case before the duplicate test, so "c=/a;C=/b" is refused as
    // drive C given twice.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
    if (drives.contains(letter))
      bad("PARTA_DRIVES", value, std::string("drive ") + letter + " is given twice");
    drives[letter] = existing_dir("PARTA_DRIVES", value, item.substr(2));
  }
  return drives;
}

// Without an absolute XDG_DATA_HOME or HOME there is no data folder: the
// launcher says so rather than writing below the current folder.
fs::path user_data_dir() {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return *xdg;
  if (auto home = env("HOME"); home && fs::path(*home).is_absolute())
    return fs::path(*home) / ".local" / "share";
  return {};
}

// out is written only for a good value; a refused one leaves the setting as it was.
bool on_off(const std::string& v, bool& out) {
  if (v != "on" && v != "off") return false;
  out = v == "on";
  return true;
}

// The keys of the settings files: each reads its value into the settings
// (relative paths from base) and answers whether the value was good.
struct KeyRule {
  const char* key;
  // The environment variable for the same key; load_settings applies it after the files, so it
  // wins over them.
  const char* variable;
  // Ends the "expected ..." message when apply returns false.
  const char* allowed;
  // Returns false for a refused value; load_settings then throws, because it knows the file and
  // line or the variable to name.
  bool (*apply)(Settings& s, const std::string& value, const fs::path& base);
};

// With base /srv/parta, "jobs/../out.txt" becomes /srv/parta/out.txt; an absolute value ignores
// base.
fs::path from_base(const fs::path& base, const std::string& value) {
  fs::path p(value);
  if (value == "~" || value.starts_with("~/")) {
    // For "~/jobs" both characters go, because joining HOME with "/jobs", an absolute path, would
    // discard HOME. For "~" alone there is only one to drop.
    if (auto home = env("HOME")) p = fs::path(*home) / value.substr(value.size() > 1 ? 2 : 1);
  }
  return p.is_absolute() ? p.lexically_normal() : (base / p).lexically_normal();
}

// A printer value that names a program to run, its | forgotten: "lp -d
// room12", "lpr". Taken as a file, it would be written beside the settings.
bool looks_like_a_command(const std::string& v) {
  const std::size_t end = v.find_first_of(" \t");
  const std::string word = v.substr(0, end);
  if (word == "lp" || word == "lpr") return true;
  // A value without blanks is taken as a file name, and so is one whose first word holds a slash.
  // Only something like "a2ps -1" goes on to the search of PATH for its first word.
  if (end == std::string::npos || word.find('/') != std::string::npos) return false;
  const auto path = env("PATH");
  if (!path) return false;
  std::string_view dirs = *path;
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;
    const fs::path program = fs::path(dir) / word;
    std::error_code ec;
    // Both tests are needed: access also grants X_OK on a folder that may be searched.
    if (fs::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The order matters to load_settings, which fills the sources in this order and finds a rule's
// entry by its index here. A new key also needs its own line in default_text.
const KeyRule kKeys[] = {
    {"printer", "PARTA_PRINTER",
     "a file, |COMMAND or offline (a command needs the | before it: |lp -d room12)",
     [](Settings& s, const std::string& v, const fs::path& base) {
       // A bar with nothing after it, or with only the raw: prefix, names no command to run.
       if (v.empty() || v == "|" || v == "|raw:") return false;
       if (v == "offline" || v.starts_with("|")) {
         s.printer = v;
         return true;
       }
       // Refused rather than turned into a path, so the user sees the hint about the missing bar
       // from the allowed text.
       if (looks_like_a_command(v)) return false;
       s.printer = from_base(base, v).string();
       return true;
     }},
    {"pace", "PARTA_PACE", "a number from 0 to 100",
     [](Settings& s, const std::string& v, const fs::path&) {
       std::size_t used = 0;
       double pace = -1;
       try {
         pace = std::stod(v, &used);
       } catch (const std::exception&) {
         used = 0;
       }
       // used must cover the whole text, so "1.5x" fails with 3 of 4 characters read. The range is
       // written as a negated "inside" test because stod accepts "nan", which fails both
       // comparisons and is thus refused.
       if (v.empty() || used != v.size() || !(pace >= 0 && pace <= kMaxPace)) return false;
       s.pace = pace;
       return true;
     }},
    {"sound", "PARTA_SOUND", "on or off",
     [](Settings& s, const std::string& v, const fs::path&) { return on_off(v, s.sound); }},
    {"fullscreen", "PARTA_FULLSCREEN", "on or off",
     [](Settings& s, const std::string& v, const fs::path&) { return on_off(v, s.fullscreen); }},
    {"data", "PARTA_DATA", "a folder",
     [](Settings& s, const std::string& v, const fs::path& base) {
       if (v.empty()) return false;
       const fs::path dir = from_base(base, v);
       std::error_code ec;
       // A folder that does not exist yet is accepted; only an existing path that is something
       // else is refused.
       if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return false;
       s.data_dir = dir;
       return true;
     }},
    {"class", "PARTA_CLASS", "a class list file (empty: none)",
     [](Settings& s, const std::string& v, const fs::path& base) {
       if (v.empty()) {  // a later layer switches an earlier one's list off
         s.class_list.reset();
         return true;
       }
       const fs::path file = from_base(base, v);
       std::error_code ec;
       if (!fs::is_regular_file(file, ec)) return false;
       s.class_list = file;
       return true;
     }},
    {"kiosk", "PARTA_KIOSK", "on or off",
     [](Settings& s, const std::string& v, const fs::path&) { return on_off(v, s.kiosk); }},
    {"keybar", "PARTA_KEYBAR", "on or off",
     [](Settings& s, const std::string& v, const fs::path&) { return on_off(v, s.keybar); }},
    {"palette", "PARTA_PALETTE", "cga or projector",
     [](Settings& s, const std::string& v, const fs::path&) {
       const std::optional<TextPalette> palette = text_palette_named(v);
       if (!palette) return false;
       s.palette = *palette;
       return true;
     }},
    {"print_timeout", "PARTA_PRINT_TIMEOUT", "seconds from 1 to 3600",
     [](Settings& s, const std::string& v, const fs::path&) {
       // Digits only and at most four of them, so stoi can neither throw nor overflow below.
       // "0030" passes as 30, "00030" does not.
       if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
         return false;
       const int seconds = std::stoi(v);
       if (seconds < 1 || seconds > 3600) return false;
       s.print_timeout = seconds;
       return true;
     }},
};

// The comparison is exact, so "Pace" is an unknown key. The pointer returned points into kKeys,
// which source_of relies on.
const KeyRule* find_key(std::string_view key) {
  for (const KeyRule& k : kKeys)
    if (key == k.key) return &k;
  return nullptr;
}

std::string known_keys() {
  std::string list;
  for (const KeyRule& k : kKeys) list += std::string(list.empty() ? "" : ", ") + k.key;
  return list;
}

// The value of a key as the settings hold it, for the list of defaults.
std::string default_text(const Settings& s, std::string_view key) {
  if (key == "printer") return s.printer.empty() ? "(jobs into the printer folder)" : s.printer;
  if (key == "pace") return "1";
  if (key == "sound") return s.sound ? "on" : "off";
  if (key == "fullscreen") return s.fullscreen ? "on" : "off";
  if (key == "data") return s.data_dir.empty() ? "(none: HOME is not set)" : s.data_dir.string();
  if (key == "class") return "(none)";
  if (key == "kiosk") return s.kiosk ? "on" : "off";
  if (key == "keybar") return s.keybar ? "on" : "off";
  if (key == "print_timeout") return std::to_string(s.print_timeout);
  // The palette is what remains after the tests above: a key without a line of its own would be
  // listed with the palette's text.
  return s.palette == TextPalette::Projector ? "projector" : "cga";
}

// The variables that only the environment sets (tests, scripts, the web page).
void read_environment_only(Settings& s) {
  if (auto v = env("PARTA_BACKEND")) {
    if (*v != "window" && *v != "headless") bad("PARTA_BACKEND", *v, "expected window or headless");
    s.backend = *v;
  }
  if (auto v = env("PARTA_KEYS")) {
    std::error_code ec;
    if (fs::is_directory(fs::path(*v), ec))
      bad("PARTA_KEYS", *v, "a folder, not a key script file");
    s.keys = fs::path(*v);
  }
  if (auto v = env("PARTA_SNAP_DIR")) {
    std::error_code ec;  // made when missing, so a scripted run needs no setup
    // The error is not looked at here, because existing_dir on the next line refuses the value if
    // the folder is still missing.
    fs::create_directories(fs::path(*v), ec);
    s.snap_dir = existing_dir("PARTA_SNAP_DIR", *v, *v);
  }
  if (auto v = env("PARTA_DRIVES"); v && !v->empty()) {
    s.drives = parse_drives(*v);
    s.drives_given = true;
  }
  // Drive C always exists: PARTA_DRIVES="D=/x" still gets C at the start folder. This has to
  // follow parse_drives, whose result replaces the whole map.
  if (!s.drives.contains('C')) s.drives['C'] = s.start_dir;
  s.current_drive = 'C';
  if (auto v = env("PARTA_HANDOFF")) s.handoff = fs::absolute(fs::path(*v));
  if (auto v = env("PARTA_SEED")) {
    std::size_t used = 0;
    unsigned long long seed = 0;
    try {
      seed = std::stoull(*v, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoull takes a minus sign and wraps: "-18446744073709551615" would come out as 1, so the
    // sign is tested in the text. The upper limit keeps the cast to 32 bits from losing digits.
    if (used != v->size() || (*v)[0] == '-' || seed > 0xFFFFFFFFull)
      bad("PARTA_SEED", *v, "expected a number 0-4294967295");
    s.seed = static_cast<std::uint32_t>(seed);
  }
  if (auto v = env("PARTA_CLOCK")) {
    // Parsed only to check it; the settings keep the text itself.
    if (!parse_clock(*v)) bad("PARTA_CLOCK", *v, "expected YYYY-MM-DD HH:MM:SS");
    s.clock = *v;
  }
  if (auto v = env("PARTA_SOUND_LOG")) s.sound_log = fs::absolute(fs::path(*v));
}

}  // namespace

SettingsFiles settings_files_from_env() {
  SettingsFiles files;
  files.machine = fs::path(kMachineSettingsFile);
  // Read with getenv, not env, because an empty value has a meaning here: like "none", it switches
  // the machine's file off, while an unset variable keeps the built-in path.
  if (const char* v = std::getenv("PARTA_SYSTEM_CONFIG")) {
    if (std::string_view(v) == "none" || *v == '\0')
      files.machine.reset();
    else
      files.machine = fs::absolute(fs::path(v));
  }
  if (auto v = env("PARTA_CONFIG")) {
    // A file named outright has to exist, whereas the usual places tried below may be empty.
    files.user = fs::absolute(fs::path(*v));
    files.user_must_exist = true;
  } else if (auto xdg = env("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    files.user = fs::path(*xdg) / "parta" / "parta.conf";
  } else if (auto home = env("HOME"); home && fs::path(*home).is_absolute()) {
    files.user = fs::path(*home) / ".config" / "parta" / "parta.conf";
  }
  return files;
}

// Applies the layers from weakest to strongest: defaults, machine file, user file, environment.
// Each good value overwrites the earlier one and its entry in sources, so that list tells where
// the value in force came from. The first bad value throws, and no settings are returned.
LoadedSettings load_settings(const SettingsFiles& files) {
  LoadedSettings loaded;
  Settings& s = loaded.settings;
  // Set first, because relative paths from the environment and the default drive C are both taken
  // from it.
  s.start_dir = fs::current_path();
  if (const fs::path home = user_data_dir(); !home.empty()) s.data_dir = home / "parta";
  // Filled before a file or variable is applied, while s still holds the defaults that
  // default_text reads.
  for (const KeyRule& k : kKeys)
    loaded.sources.push_back({k.key, default_text(s, k.key), "default"});
  const auto source_of = [&](const KeyRule& k) -> SettingSource& {
    // k must be a reference into kKeys itself; with a copy the pointer difference would be
    // meaningless.
    return loaded.sources[static_cast<std::size_t>(&k - kKeys)];
  };
  bool pace_given = false;

  const auto read_file = [&](const fs::path& file, bool must_exist) {
    // Only a file that is not there is passed over; one that cannot be
    // looked at (a folder without access on the way) is an error.
    struct stat st {};
    // With must_exist the stat is skipped, and the reader throws for a missing file.
    if (!must_exist && ::stat(file.c_str(), &st) != 0 && errno == ENOENT) return;
    for (const SettingsLine& l : read_settings_file(file)) {
      const std::string where = file.string() + ":" + std::to_string(l.line);
      const KeyRule* k = find_key(l.key);
      if (k == nullptr)
        throw SettingsError(where + ": unknown key \"" + l.key + "\"; the keys are " +
                            known_keys());
      // Relative paths in a file are taken from that file's own folder, so they do not depend on
      // where the program is started.
      if (!k->apply(s, l.value, file.parent_path()))
        throw SettingsError(where + ": " + l.key + " = \"" + l.value + "\": expected " +
                            k->allowed);
      source_of(*k) = {k->key, l.value, "file:" + where};
      if (k->key == std::string_view("pace")) pace_given = true;
    }
  };
  if (files.machine) read_file(*files.machine, false);
  if (files.user) read_file(*files.user, files.user_must_exist);

  for (const KeyRule& k : kKeys) {
    auto v = env(k.variable);
    // An empty PARTA_CLASS is set, and switches the files' class list off.
    if (const char* raw = std::getenv(k.variable);
        !v && raw != nullptr && k.key == std::string_view("class"))
      v = std::string();
    if (!v) continue;
    if (!k.apply(s, *v, s.start_dir))
      throw SettingsError(std::string(k.variable) + "=\"" + *v + "\": expected " + k.allowed);
    source_of(k) = {k.key, *v, std::string("env:") + k.variable};
    if (k.key == std::string_view("pace")) pace_given = true;
  }
  // Waits until the files and the environment are applied, since either may move data_dir.
  if (!s.data_dir.empty()) s.printer_dir = s.data_dir / "printer";

  // Has to run before the pace test below, because it is what sets s.backend from PARTA_BACKEND.
  read_environment_only(s);
  // Headless runs are unthrottled unless a pace is asked for.
  if (!pace_given && s.backend == "headless") s.pace = 0;
  return loaded;
}

// Passes an empty SettingsFiles instead of the result of settings_files_from_env, so PARTA_CONFIG
// is not looked at.
Settings Settings::from_env() { return load_settings({}).settings; }

// Reads neither files nor PARTA_ variables, so a run does not depend on the user's setup. Drive C,
// the start folder and the printer folder all lie in dir, and pace 0 matches what load_settings
// gives a headless run.
Settings Settings::headless(const fs::path& dir, std::string key_text) {
  Settings s;
  s.backend = "headless";
  s.key_text = std::move(key_text);
  s.drives['C'] = fs::absolute(dir);
  s.current_drive = 'C';
  s.printer_dir = fs::absolute(dir) / "PRINTER";
  s.pace = 0;
  s.start_dir = fs::absolute(dir);
  return s;
}

}  // namespace parta
