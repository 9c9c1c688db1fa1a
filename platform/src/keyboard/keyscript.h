// The key script that stands in for the keyboard of a session.
//
// Syntax: UTF-8 text, tokens separated by white space, '#' starts a comment
// that runs to the end of the line.
//   "text"          each character typed as an ordinary key (CP866); \" and \\ escape
//   Enter Esc ...   named keys (see kNamedKeys in keyscript.cpp)
//   code:N          an ordinary key with code N (1-255)
//   scan:N          an extended key: 0, then scan code N (0-255)
//   poll:N          the next N KeyPressed calls report no key
//   snap:NAME       a snapshot named NAME (letters, digits, '_', '-', '.')
//   tap:COL,ROW     a tap (or click) on text cell COL,ROW (0-based) of a text screen
//   point:X,Y       a tap on pixel X,Y of a graphics screen
//   drag:X1,Y1,X2,Y2  a press at X1,Y1 of a graphics screen, moved to X2,Y2
//                   and let go there
//                   Each stands for the keys it gives on the screen shown when
//                   it is read (keyboard/pointer_keys.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "keyboard/pointer_keys.h"
#include "parta/host.h"

namespace parta {

struct Poll {
  long n;
  bool operator==(const Poll&) const = default;
};
struct Snap {
  std::string name;
  bool operator==(const Snap&) const = default;
};
using ScriptToken = std::variant<Key, Poll, Snap, Gesture>;

// Parses a script; throws std::invalid_argument naming the bad token and its line.
std::vector<ScriptToken> parse_key_script(std::string_view text);

class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(std::vector<ScriptToken> tokens) : tokens_(std::move(tokens)) {}

  bool done() const { return next_ >= tokens_.size(); }
  // The i-th token still waiting (0 = the next one), or null past the end.
  const ScriptToken* peek(std::size_t i = 0) const {
    return next_ + i < tokens_.size() ? &tokens_[next_ + i] : nullptr;
  }
  void pop() { ++next_; }
  // Removes a waiting token out of turn (a poll count KeyPressed reached
  // behind snapshot tokens).
  void erase(std::size_t i) {
    tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(next_ + i));
  }
  // Puts the keys a waiting token stands for in its place (a tap, once the
  // screen it lands on is known).
  void replace(std::size_t i, const std::vector<Key>& keys) {
    const auto at = tokens_.begin() + static_cast<std::ptrdiff_t>(next_ + i);
    tokens_.insert(tokens_.erase(at), keys.begin(), keys.end());
  }

 private:
  std::vector<ScriptToken> tokens_;
  std::size_t next_ = 0;
};

}  // namespace parta
