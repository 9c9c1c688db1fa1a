// A window stand-in for the close paths: once the key script is used up,
// its user asks to close the window, and answers a question with the keys
// given.
#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "parta/host.h"

namespace parta::testing {

class ClosingWindow final : public Host {
 public:
  explicit ClosingWindow(std::deque<Key> answers = {}) : answers_(std::move(answers)) {}

  bool live_keyboard() const override { return true; }
  std::optional<Key> wait_key(const Frame& frame) override {
    if (!asked_) {
      asked_ = true;
      request_ = true;
      return std::nullopt;
    }
    if (answers_.empty()) return std::nullopt;
    shown_ = frame;
    const Key k = answers_.front();
    answers_.pop_front();
    return k;
  }
  bool take_close_request() override { return std::exchange(request_, false); }

  bool asked() const { return asked_; }
  // What the window showed when its user gave the last answer.
  const std::optional<Frame>& shown() const { return shown_; }

 private:
  std::deque<Key> answers_;
  bool asked_ = false, request_ = false;
  std::optional<Frame> shown_;
};

}  // namespace parta::testing
