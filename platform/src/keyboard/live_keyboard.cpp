/*
 * Sorts host key presses into commands, returned to the caller, and BIOS keys, kept in a bounded
 * buffer until taken. A press may be followed by a text event for the same key, so a shared flag
 * makes sure that the key is not delivered twice.
 */
#include "parta/live_keyboard.h"

#include "keyboard/key_map.h"
#include "keyboard/text_keys.h"
#include "parta/cp866.h"

namespace parta {

HostCommand LiveKeyboard::key_down(const KeyPress& press) {
  suppress_text_ = false;
  const bool fresh = !press.repeat;
  if (press.position == KeyPosition::F11) {
    suppress_text_ = true;
    // Auto-repeat must not flip the layout back and forth while the key is held, but its text is
    // still suppressed.
    if (!fresh) return HostCommand::None;
    russian_ = !russian_;
    return HostCommand::LayoutToggled;
  }
  if (press.position == KeyPosition::F12) {
    suppress_text_ = true;
    return fresh ? HostCommand::Screenshot : HostCommand::None;
  }
  if ((press.position == KeyPosition::Enter || press.position == KeyPosition::KpEnter) &&
      press.mods.alt()) {
    suppress_text_ = true;
    return fresh && !kiosk_ ? HostCommand::Fullscreen : HostCommand::None;
  }
  if (russian_ && !key_map::is_chord(press)) {
    if (const auto ch = key_map::russian_char(press)) {
      // A character without a CP866 code queues nothing, yet its text is suppressed, or the host
      // layout's character would arrive in its place.
      if (const auto code = unicode_to_cp866(*ch)) queue(Key{*code, 0});
      suppress_text_ = true;
      return HostCommand::None;
    }
  }
  if (const auto key = key_map::bios_key(press)) {
    queue(*key);
    suppress_text_ = true;
  } else if (key_map::is_chord(press)) {
    suppress_text_ = true;  // Ctrl+digit and the like type nothing
  }
  return HostCommand::None;
}

void LiveKeyboard::text_input(std::string_view utf8) {
  if (!suppress_text_)
    for (const Key& k : text_keys(utf8)) queue(k);
  // Suppression covers one text event only; the next is accepted unless another press sets the
  // flag.
  suppress_text_ = false;
}

std::optional<Key> LiveKeyboard::take() {
  if (buffer_.empty()) return std::nullopt;
  const Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

void LiveKeyboard::queue(Key key) {
  // When the buffer is full the new key is dropped and the older ones stay.
  if (buffer_.size() < kBufferSize) buffer_.push_back(key);
}

}  // namespace parta
