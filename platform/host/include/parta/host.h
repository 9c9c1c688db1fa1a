// A host frontend: the window, a web page, or nothing (headless). The
// emulated machine calls it; it never sees the programs and the programs
// never see it. A host only moves pixels, keys, samples and time: what they
// mean (the BIOS keyboard, blinking, pacing) is the platform's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "parta/frame.h"

namespace parta {

// A BIOS key: code != 0 is an ordinary key (CP866); code 0 is extended, with scan.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  // A later key of one tap or drag: a program's emptying of the type-ahead
  // buffer (ReadFreshKey) keeps it, as the gesture is one press.
  bool follows = false;
  bool operator==(const Key& o) const { return code == o.code && scan == o.scan; }
};

// A printer job, complete: where its bytes went and whether they all got there.
struct PrintJob {
  enum class To {
    JobFile,  // the default printer: a readable UTF-8 text file of its own
    File,     // raw bytes appended to a host file
    Command,  // the printout piped to a command
  };
  To to = To::JobFile;
  std::filesystem::path file;  // JobFile, File
  std::string command;         // Command: as the setting gives it, without the '|'
  bool ok = true;              // false: a write failed, or the command failed
  std::filesystem::path kept;  // Command, not ok: the job kept as a file, if it could be
  bool operator==(const PrintJob&) const = default;
};

// How often a busy program lets its host handle events.
constexpr int kYieldIntervalMs = 16;

class Host {
 public:
  virtual ~Host() = default;

  // Keys come from a person at a keyboard, who may still press one: a program
  // polling for keys waits for them. Without one, a script is the only input.
  virtual bool live_keyboard() const { return false; }

  // A program starts; title is its name for the window title (UTF-8).
  virtual void begin_program(std::string_view title) { (void)title; }
  // The display may have changed.
  virtual void present(const Frame& frame) { (void)frame; }
  // A throttle point after work that took `cost` microseconds on a period PC
  // (by the platform's pace model); the window slows to that speed.
  virtual void pace(long cost) { (void)cost; }
  // The host may handle its events now (a redraw, a close request). The
  // platform calls it every kYieldInterval of busy running, paced or not, so
  // a host never looks frozen.
  virtual void yield() {}
  // A live key if one is queued; never blocks.
  virtual std::optional<Key> poll_key() { return std::nullopt; }
  // Blocks until a live key comes. nullopt: there is no live keyboard, the
  // user asked to close the window (take_close_request() tells), or the
  // window is gone (closed() is true).
  virtual std::optional<Key> wait_key(const Frame& frame) {
    (void)frame;
    return std::nullopt;
  }
  virtual bool closed() const { return false; }
  // The user asked to close the window (once per request): the platform asks
  // the running program what to do. The window stays until the run ends.
  virtual bool take_close_request() { return false; }
  virtual void sound(int hz) { (void)hz; }
  virtual void nosound() {}
  // Real time passes (the clock of the machine advances by itself).
  virtual void delay(int ms) { (void)ms; }
  // A program closed or committed a file it wrote, or erased one: a host
  // that keeps the drives elsewhere (a web page's storage) writes them back.
  virtual void files_changed() {}
  // A file of a drive whose content the host keeps elsewhere until it is
  // needed (content_elsewhere): makes it present, the program waiting for
  // it. A fetch that fails leaves the file as it was, still marked.
  virtual void fetch_file(const std::filesystem::path& file) { (void)file; }
  // A printer job is complete (one that printed nothing is no job).
  virtual void printed(const PrintJob& job) { (void)job; }
};

// A host that fetches a drive's files when they are needed (the web page
// with a share) lays each one out at first as a placeholder of its size and
// date, marked by the sticky bit, which a drive's file has no use for
// otherwise; what it fetches replaces it unmarked.
bool content_elsewhere(const std::filesystem::path& file);
// The file's content present, fetched through the host when it is elsewhere;
// false when it is still elsewhere after the fetch (the host could not get it).
bool need_content(Host& host, const std::filesystem::path& file);

// No window, no audio, no live keys: tests and scripted runs. (The defaults
// of Host are this host's behaviour.)
class HeadlessHost final : public Host {};

}  // namespace parta
