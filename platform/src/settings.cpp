// Settings from the environment (PARTA_*) and for headless test runs.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "clock.h"
#include "parta/session.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

// A variable set to the empty string counts as unset, so a value returned here has at least one
// character.
std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

[[noreturn]] void bad(const char* name, const std::string& value, const std::string& why) {
  throw std::invalid_argument(std::string(name) + "=\"" + value + "\": " + why);
}

// value is the whole variable, for the message; text is the part to check. A relative path is
// taken from the current directory.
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
    // With "C=/a;D=/b" the first pass takes "C=/a" and leaves "D=/b"; the next finds no semicolon,
    // takes the rest and ends the loop.
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    // Lets a trailing or doubled semicolon pass.
    if (item.empty()) continue;
    if (item.size() < 3 || item[1] != '=' || !std::isalpha(static_cast<unsigned char>(item[0])))
      bad("PARTA_DRIVES", value, "expected LETTER=DIRECTORY, got \"" + std::string(item) + "\"");
    // Upper-cased before the lookup, so "c=" and "C=" clash as the same drive.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(item[0])));
    if (drives.contains(letter))
      bad("PARTA_DRIVES", value, std::string("drive ") + letter + " is given twice");
    drives[letter] = existing_dir("PARTA_DRIVES", value, item.substr(2));
  }
  return drives;
}

fs::path user_data_dir() {
  // A relative XDG_DATA_HOME is ignored and HOME is tried next.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return *xdg;
  if (auto home = env("HOME")) return fs::path(*home) / ".local" / "share";
  return fs::current_path() / ".local" / "share";
}

}  // namespace

// Stops with invalid_argument at the first bad value. Order matters: start_dir must be set before
// drive C falls back to it, and the backend before the default pace is chosen.
Settings Settings::from_env() {
  Settings s;
  s.start_dir = fs::current_path();
  if (auto v = env("PARTA_BACKEND")) {
    if (*v != "window" && *v != "headless") bad("PARTA_BACKEND", *v, "expected window or headless");
    s.backend = *v;
  }
  if (auto v = env("PARTA_KEYS")) s.keys = fs::path(*v);
  if (auto v = env("PARTA_SNAP_DIR")) {
    std::error_code ec;  // made when missing, so a scripted run needs no setup
    fs::create_directories(fs::path(*v), ec);
    // The error code from the creation is not read; a directory that could not be made is reported
    // by this check.
    s.snap_dir = existing_dir("PARTA_SNAP_DIR", *v, *v);
  }
  if (auto v = env("PARTA_DRIVES"); v && !v->empty()) {
    s.drives = parse_drives(*v);
    s.drives_given = true;
  }
  if (!s.drives.contains('C')) s.drives['C'] = s.start_dir;
  s.current_drive = 'C';
  if (auto v = env("PARTA_PRINTER")) s.printer = *v;
  s.data_dir = user_data_dir() / "parta";
  s.printer_dir = s.data_dir / "printer";
  if (auto v = env("PARTA_HANDOFF")) s.handoff = fs::absolute(fs::path(*v));
  if (auto v = env("PARTA_SEED")) {
    std::size_t used = 0;
    unsigned long long seed = 0;
    try {
      seed = std::stoull(*v, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoull stops at the first character it cannot use, so "12x" gives used 2 against size 3. It
    // also accepts a minus sign and wraps the number, hence the test for one. After an exception
    // used is 0, which cannot equal the size of a non-empty value.
    if (used != v->size() || (*v)[0] == '-' || seed > 0xFFFFFFFFull)
      bad("PARTA_SEED", *v, "expected a number 0-4294967295");
    s.seed = static_cast<std::uint32_t>(seed);
  }
  if (auto v = env("PARTA_CLOCK")) {
    if (!parse_clock(*v)) bad("PARTA_CLOCK", *v, "expected YYYY-MM-DD HH:MM:SS");
    s.clock = *v;
  }
  if (auto v = env("PARTA_SOUND_LOG")) s.sound_log = fs::absolute(fs::path(*v));
  if (auto v = env("PARTA_PACE")) {
    std::size_t used = 0;
    double pace = -1;
    try {
      pace = std::stod(*v, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // Written as a negated range so that "nan", which stod accepts, is refused too: every
    // comparison with it is false.
    if (used != v->size() || !(pace >= 0 && pace <= kMaxPace))
      bad("PARTA_PACE", *v,
          "expected a number from 0 to " + std::to_string(static_cast<int>(kMaxPace)));
    s.pace = pace;
  } else if (s.backend == "headless") {
    // An explicit PARTA_PACE wins over this, even when headless.
    s.pace = 0;
  }
  if (auto v = env("PARTA_PALETTE")) {
    const std::optional<TextPalette> palette = text_palette_named(*v);
    if (!palette) bad("PARTA_PALETTE", *v, "expected cga or projector");
    s.palette = *palette;
  }
  return s;
}

// Reads no PARTA_ variables, so a run depends on the arguments alone. Drive C, the start directory
// and the printer directory all hang off dir.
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
