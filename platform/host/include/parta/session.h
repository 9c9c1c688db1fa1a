// A session runs programs one after another on one host (one window), with one
// key script and one set of drives. Each run gets a fresh machine: new screen,
// keyboard buffer, open files and memory, as a DOS program would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parta/frame.h"
#include "parta/host.h"
#include "parta/program.h"

namespace parta {

// Exit codes the platform itself gives.
constexpr int kExitNoStart =
    2;  // a bad setting, no host, or a start request that could not be handed on
constexpr int kExitScriptExhausted = 253;
constexpr int kExitWindowClosed = 254;

// The slowest pace a setting may ask for: a hundred times a period PC.
constexpr double kMaxPace = 100;

// Platform settings: the environment (PARTA_*) and, for the keys of
// parta/settings_files.h, the settings files below it.
struct Settings {
  std::string backend = "window";                 // PARTA_BACKEND: window | headless
  std::optional<std::filesystem::path> keys;      // PARTA_KEYS: key script file
  std::optional<std::string> key_text;            // a key script given directly (tests)
  std::optional<std::filesystem::path> snap_dir;  // PARTA_SNAP_DIR
  std::map<char, std::filesystem::path> drives;   // PARTA_DRIVES, upper-case letters
  char current_drive = 'C';
  std::map<char, std::string> cwd;    // DOS directory per drive at start, "\LESSONS"; default "\"
  std::string printer;                // PARTA_PRINTER: FILE, |COMMAND, offline; empty: default
  std::filesystem::path data_dir;     // PARTA_DATA, data: drive C and the pupils' folders;
                                      // empty when neither XDG_DATA_HOME nor HOME names one
  std::filesystem::path printer_dir;  // default printer jobs go here (data_dir/printer)
  int print_timeout = 30;             // PARTA_PRINT_TIMEOUT: s a printer command may take nothing
  int print_pause_ms = 5000;          // a pause in the printing that ends a job
  std::string pupil;                  // the pupil's name (UTF-8) from the class list; empty: none
  bool drives_given = false;          // PARTA_DRIVES was set
  std::optional<std::filesystem::path> handoff;     // PARTA_HANDOFF
  std::optional<std::uint32_t> seed;                // PARTA_SEED
  std::optional<std::string> clock;                 // PARTA_CLOCK: "YYYY-MM-DD HH:MM:SS"
  std::optional<std::filesystem::path> sound_log;   // PARTA_SOUND_LOG
  double pace = 1.0;                                // PARTA_PACE; 0 = unthrottled
  bool sound = true;                                // PARTA_SOUND: on | off
  bool fullscreen = false;                          // PARTA_FULLSCREEN: on | off
  bool kiosk = false;                               // PARTA_KIOSK: full screen, no way out
  bool keybar = false;                              // PARTA_KEYBAR: the window's key bar
  TextPalette palette = TextPalette::Cga;           // PARTA_PALETTE: cga | projector
  std::optional<std::filesystem::path> class_list;  // PARTA_CLASS: one pupil a line
  std::filesystem::path start_dir;                  // where snapshots go without snap_dir

  // Reads the environment only. Drive C defaults to the start directory. A
  // bad value throws std::invalid_argument with a message naming the variable.
  // (load_settings in parta/settings_files.h reads the settings files too.)
  static Settings from_env();
  // Headless, unthrottled, drive C = dir: what the tests use. Snapshots (when
  // no snap_dir is set) go into dir, default printer jobs into dir/PRINTER.
  static Settings headless(const std::filesystem::path& dir, std::string key_text);
};

struct RunResult {
  int exit_code = 0;
  std::vector<std::uint8_t> request;  // 0000:0510: length byte, name, its terminating zero
  char drive = 'C';                   // current drive at the end
  std::string dos_dir;                // current directory at the end, "C:\LESSONS"
  std::filesystem::path host_dir;     // the host directory it maps to
  Frame frame;                        // the display at the end
  std::string stop_line;              // "Runtime error N at PLACE." of a stop (CP866), or empty
};

// Where a run starts: its current drive and that drive's DOS directory
// ("\\LESSONS"; CP866); the other drives start at their roots.
struct StartPlace {
  char drive = 'C';
  std::string dir = "\\";
};

class KeyScript;
class PrintSpool;

class Session {
 public:
  Session(Settings settings, std::unique_ptr<Host> host);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs one program to its end, starting in place (by default where the
  // settings say). Does not throw for the program's own exits.
  RunResult run(const ProgramInfo& program, const std::optional<StartPlace>& place = {});

  Settings& settings() { return settings_; }
  Host& host() { return *host_; }
  KeyScript& keys() { return *keys_; }
  // The display of the current or the last run; it lives as long as the
  // session, so a host can draw it at any time.
  const Frame& frame() const { return frame_; }
  Frame& frame_for_run() { return frame_; }
  // The printer commands' jobs: they go on after the run that printed them
  // and end with the session.
  PrintSpool& print_spool();
  bool has_print_spool() const { return print_spool_ != nullptr; }

 private:
  Settings settings_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<KeyScript> keys_;
  Frame frame_;
  std::unique_ptr<PrintSpool> print_spool_;  // ended before the host
};

// The host the settings ask for: window (when built in) or headless.
std::unique_ptr<Host> make_host(const Settings& settings);

}  // namespace parta
