// The keyboard of a live host (a window, a web page), as the BIOS and the
// suite make of the host's key presses and typed text: the 15-key type-ahead
// buffer, the BIOS key of each press, the Rus/Lat layout toggle and the
// suite's own hot keys. A backend hands over what the user does and carries
// out the commands it gets back; it decides nothing itself.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "parta/host.h"
#include "parta/key_position.h"

namespace parta {

// Hot keys the host carries out; the programs never see them.
enum class HostCommand { None, Screenshot, Fullscreen, LayoutToggled };

class LiveKeyboard {
 public:
  // The BIOS keyboard buffer holds 15 keys; further ones are lost.
  static constexpr std::size_t kBufferSize = 15;
  static constexpr std::size_t kGestureLimit = 4096;
  // The Rus/Lat toggle key, for the window title and notices.
  static constexpr const char* kToggleKeyName = "F11";

  LiveKeyboard() = default;
  // In a kiosk the screen stays full: Alt+Enter does nothing at all.
  explicit LiveKeyboard(bool kiosk) : kiosk_(kiosk) {}

  // A key went down. The text input the host reports for the same press is
  // dropped when the press already gave its key (or was a hot key).
  HostCommand key_down(const KeyPress& press);
  // Text typed on the host's own layout (UTF-8).
  void text_input(std::string_view utf8);
  // The host has handled one batch of events: text input follows its key
  // within the batch, so nothing stays suppressed past it.
  void end_of_events() { suppress_text_ = false; }

  // A key that stands for something else the user did (a tap, a drag):
  // one gesture's keys all go in, past the 15 of the type-ahead buffer, as
  // the gesture is one act of the user's.
  void queue_key(Key key) {
    if (buffer_.size() < kGestureLimit) buffer_.push_back(key);
  }

  // The oldest key in the buffer, taken out.
  std::optional<Key> take();
  bool empty() const { return buffer_.empty(); }
  bool russian() const { return russian_; }

 private:
  void queue(Key key);

  std::deque<Key> buffer_;
  bool kiosk_ = false;
  bool russian_ = false;
  bool suppress_text_ = false;
};

}  // namespace parta
