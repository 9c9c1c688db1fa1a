#include "parta/live_host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <variant>

#include "keyboard/keyscript.h"
#include "keyboard/pointer_keys.h"

namespace parta {

LiveHost::LiveHost(std::unique_ptr<LiveBackend> backend, const LiveOptions& options)
    : backend_(std::move(backend)),
      factor_(options.pace),
      sound_(options.sound),
      pacer_(options.pace),
      schedule_(backend_->now()),
      keyboard_(options.kiosk),
      pictures_(options.palette) {
  if (options.fullscreen) backend_->toggle_fullscreen();
  update_title();
}

void LiveHost::begin_program(std::string_view title) {
  program_title_ = std::string(title);
  schedule_.restart();
  pictures_.clear();
  update_title();
  backend_->program_begins();
  pacer_.restart(backend_->now());
}

void LiveHost::present(const Frame& frame) {
  frame_ = &frame;
  service();
}

void LiveHost::pace(long cost) {
  if (const auto due = pacer_.add(cost, backend_->now())) wait_until(*due);
}

// A time already past: the backend does its queued work (a page returns to
// the browser for a moment).
void LiveHost::yield() {
  backend_->sleep_until(Clock::time_point::min());
  service();
}

std::optional<Key> LiveHost::poll_key() {
  if (backend_->now() - last_service_ >= kPollInterval) service();
  return take_key();
}

std::optional<Key> LiveHost::wait_key(const Frame& frame) {
  frame_ = &frame;
  service();
  wait_for_key();
  pacer_.restart(backend_->now());
  return take_key();
}

bool LiveHost::take_close_request() { return std::exchange(close_requested_, false); }

void LiveHost::sound(int hz) {
  overlay_.sound(hz, backend_->now());  // seen as well as heard
  if (sound_) backend_->tone(hz);
}

void LiveHost::nosound() {
  overlay_.sound(0, backend_->now());
  backend_->tone(0);
}

void LiveHost::delay(int ms) {
  const Clock::time_point now = backend_->now();
  service();
  const auto real = std::chrono::duration<double, std::milli>(ms * factor_);
  wait_until(now + std::chrono::duration_cast<Clock::duration>(real));
  pacer_.restart(backend_->now());
}

void LiveHost::printed(const PrintJob& job) {
  overlay_.notice(print_notice(job), backend_->now(), kPrintNoticeTime);
  backend_->printed(job);
}

bool LiveHost::wait_for_restart() {
  backend_->suite_ended(true);
  service();
  wait_for_key();
  const bool restart = !std::exchange(close_requested_, false);
  while (keyboard_.take()) {
  }
  backend_->suite_ended(false);
  return restart;
}

std::string LiveHost::title(std::string_view program, bool russian) {
  std::string t = "Parta";
  if (!program.empty()) t += " — " + std::string(program);
  t += russian ? "  [Рус]" : "  [Lat]";
  t += std::string("  ") + LiveKeyboard::kToggleKeyName + ": Рус/Lat";
  return t;
}

namespace {

// A command's program, without its folder or arguments: the arguments may
// hold what the pupils should not read (a print server's user and password).
std::string command_name(std::string_view command) {
  const std::size_t start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::string_view word = command.substr(start);
  word = word.substr(0, word.find_first_of(" \t;|&<>"));
  const bool more = command.find_first_not_of(" \t", start + word.size()) != std::string_view::npos;
  if (const std::size_t slash = word.rfind('/'); slash != std::string_view::npos)
    word.remove_prefix(slash + 1);
  return std::string(word) + (more ? " ..." : "");
}

}  // namespace

std::string LiveHost::print_notice(const PrintJob& job) {
  std::string where;
  switch (job.to) {
    case PrintJob::To::JobFile:
    case PrintJob::To::File:
      where = job.file.filename().string();
      break;
    case PrintJob::To::Command:
      where = "|" + command_name(job.command);
      break;
  }
  std::string notice = (job.ok ? "Напечатано: " : "Печать не удалась: ") + where;
  if (!job.kept.empty()) notice += "; задание в файле " + job.kept.filename().string();
  return notice;
}

void LiveHost::wait_for_key() {
  take_pointer();  // a gesture after the keys just read
  update_key_bar();
  if (!keyboard_.empty() || close_requested_) return;
  backend_->waiting(frame_);
  while (keyboard_.empty() && !close_requested_) {
    start_blink_alone();
    backend_->sleep_until(next_wakeup(Clock::time_point::max()));
    service();
  }
  end_blink_alone();
  backend_->waiting(nullptr);
}

void LiveHost::update_key_bar() {
  if (frame_ == nullptr || (key_bar_told_ && frame_->key_bar == shown_key_bar_)) return;
  shown_key_bar_ = frame_->key_bar;
  key_bar_told_ = true;
  backend_->key_bar(shown_key_bar_);
}

void LiveHost::named_key(std::string_view name) {
  // A character of its own: its key ("1" for hanoi's first peg).
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
    keyboard_.queue_key(Key{static_cast<std::uint8_t>(name[0]), 0});
    return;
  }
  std::vector<ScriptToken> tokens;
  try {
    tokens = parse_key_script(name);
  } catch (const std::invalid_argument&) {
    return;
  }
  if (tokens.size() != 1) return;
  if (const Key* k = std::get_if<Key>(&tokens.front())) keyboard_.queue_key(*k);
}

std::optional<Key> LiveHost::take_key() {
  if (close_requested_) return std::nullopt;
  take_pointer();
  return keyboard_.take();
}

// Handles events and keeps the picture up to date until the time comes.
void LiveHost::wait_until(Clock::time_point deadline) {
  service();
  while (backend_->now() < deadline) {
    backend_->sleep_until(next_wakeup(deadline));
    service();
  }
}

// The next time the picture may change by itself: a blink edge (unless the
// backend blinks alone), a held-back picture, a notice or flash coming to
// its end.
LiveHost::Clock::time_point LiveHost::next_wakeup(Clock::time_point deadline) const {
  const Clock::time_point now = backend_->now();
  const Clock::time_point frame = alone_ ? deadline : schedule_.next_wakeup(frame_, deadline, now);
  return std::min(frame, overlay_.next_change(now));
}

void LiveHost::service() {
  const Clock::time_point now = backend_->now();
  last_service_ = now;
  backend_->take_events(*this);
  keyboard_.end_of_events();
  take_pointer();
  draw_if_due(now);
}

void LiveHost::draw_if_due(Clock::time_point now) {
  if (frame_ == nullptr) return;
  update_key_bar();
  if (!alone_) {
    if (const auto show = schedule_.due(*frame_, now)) {
      shown_blink_ = show->blink;
      backend_->show(pictures_.of(*frame_, shown_blink_), frame_->version, shown_blink_);
    }
  }
  Overlay over = overlay_.at(now);
  if (over == shown_overlay_) return;
  backend_->cover(over);
  shown_overlay_ = std::move(over);
}

// Only once the frame on screen is the one awaiting the key, in the phase of
// now: a held-back picture or a passed edge is shown first.
void LiveHost::start_blink_alone() {
  if (alone_ || frame_ == nullptr || !timing::may_blink(*frame_) || !schedule_.shows(*frame_))
    return;
  const Clock::time_point now = backend_->now();
  if (schedule_.blink_at(now) != shown_blink_) return;
  alone_ = backend_->blink_alone(pictures_.of(*frame_, shown_blink_),
                                 pictures_.of(*frame_, !shown_blink_), frame_->version,
                                 shown_blink_, schedule_.next_edge(now));
}

// The loop takes the blinking back; the next picture is shown whatever the
// backend showed last.
void LiveHost::end_blink_alone() {
  if (!alone_) return;
  alone_ = false;
  schedule_.restart();
}

void LiveHost::key_down(const KeyPress& press) {
  switch (keyboard_.key_down(press)) {
    case HostCommand::LayoutToggled:
      update_title();
      overlay_.notice(keyboard_.russian() ? "Рус" : "Lat", backend_->now());
      break;
    case HostCommand::Screenshot:
      screenshot();
      break;
    case HostCommand::Fullscreen:
      backend_->toggle_fullscreen();
      break;
    case HostCommand::None:
      break;
  }
}

void LiveHost::take_pointer() {
  while (keyboard_.empty() && !pointer_.empty() && frame_ != nullptr) {
    const PointerPress p = pointer_.front();
    pointer_.pop_front();
    if (p.x1 < 0 || p.y1 < 0 || p.x1 >= 640 || p.y1 >= 400) continue;  // beside the picture
    // A drag may end beside the picture: at its edge.
    const Gesture g{p.drag ? Gesture::Kind::Drag : Gesture::Kind::Tap,
                    Gesture::Units::Picture,
                    p.x1,
                    p.y1,
                    std::clamp(p.x2, 0, 639),
                    std::clamp(p.y2, 0, 399)};
    bool first = true;
    for (Key k : gesture_keys(*frame_, g)) {
      k.follows = !first;
      first = false;
      keyboard_.queue_key(k);
    }
  }
}

void LiveHost::update_title() { backend_->set_title(title(program_title_, keyboard_.russian())); }

// The programs' picture as on screen, without what covers it.
void LiveHost::screenshot() {
  const std::string notice = frame_ != nullptr
                                 ? backend_->save_screenshot(pictures_.of(*frame_, shown_blink_))
                                 : backend_->save_screenshot(render(Frame{}, true));
  if (!notice.empty()) overlay_.notice(notice, backend_->now());
}

}  // namespace parta
