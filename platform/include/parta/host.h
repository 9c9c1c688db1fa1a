// A host frontend: the window, or nothing (headless). The emulated machine
// calls it; it never sees the programs and the programs never see it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "parta/frame.h"

namespace parta {

// A BIOS key: code != 0 is an ordinary key (CP866); code 0 is extended, with scan.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // A program starts; title is its name for the window title (UTF-8).
  virtual void begin_program(std::string_view title) { (void)title; }
  // The display may have changed.
  virtual void present(const Frame& frame) { (void)frame; }
  // A throttle point after work of the given cost (pixels drawn, cells
  // written, a keyboard poll counts 1); the window slows to a period speed.
  virtual void pace(long cost) { (void)cost; }
  // A live key if one is queued; never blocks.
  virtual std::optional<Key> poll_key() { return std::nullopt; }
  // Blocks until a live key comes. nullopt: there is no live keyboard, or the
  // user closed the window (then closed() is true).
  virtual std::optional<Key> wait_key(const Frame& frame) {
    (void)frame;
    return std::nullopt;
  }
  virtual bool closed() const { return false; }
  virtual void sound(int hz) { (void)hz; }
  virtual void nosound() {}
  // Real time passes (the clock of the machine advances by itself).
  virtual void delay(int ms) { (void)ms; }
};

}  // namespace parta
