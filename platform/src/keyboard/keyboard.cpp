// ReadKey and KeyPressed: the key script first, then the host's live keyboard.
#include <cstdio>

#include "keyboard/keyscript.h"
#include "keyboard/pointer_keys.h"
#include "machine/close_request.h"
#include "machine/machine.h"
#include "machine/snapshot.h"
#include "parta/crt.h"

namespace parta::crt {
namespace {

// Without a live keyboard, this many fruitless polls in a row count as a read
// of the exhausted script. Far above what a finite animation or computation
// polls between two keys.
constexpr long kIdlePollLimit = 1'000'000;

// Delivers a key: an extended one gives 0 now and its scan code next time.
std::uint8_t deliver(Machine& m, Key k) {
  if (k.code == 0) m.text.pending_scan = k.scan;
  return k.code;
}

// Takes the snapshot and poll tokens at the front of the script; a poll
// count reached by a blocking read means nothing.
void take_front_snapshots(Machine& m, KeyScript& script) {
  while (const ScriptToken* t = script.peek()) {
    if (const Snap* s = std::get_if<Snap>(t)) {
      const std::string name = s->name;
      script.pop();
      take_snapshot(m, name);
    } else if (std::holds_alternative<Poll>(*t)) {
      script.pop();
    } else {
      return;
    }
  }
}

// A tap or drag of the script becomes the keys it stands for on the screen now.
void expand_tap(Machine& m, KeyScript& script, std::size_t i) {
  const Gesture g = std::get<Gesture>(*script.peek(i));
  std::vector<Key> keys = gesture_keys(m.frame, g);
  for (std::size_t k = 1; k < keys.size(); ++k) keys[k].follows = true;
  script.replace(i, keys);
}

[[noreturn]] void script_exhausted() {
  std::fputs("parta: key script exhausted\n", stderr);
  throw ProgramExit{kExitScriptExhausted};
}

std::uint8_t wait_live_key(Machine& m) {
  if (!m.text.live_keys.empty()) {
    const Key k = m.text.live_keys.front();
    m.text.live_keys.pop_front();
    return deliver(m, k);
  }
  Host& host = m.session.host();
  deliver_print_reports(m.session);  // a job done while the program worked
  for (;;) {
    if (const auto k = host.wait_key(m.frame)) return deliver(m, *k);
    // A close request the program answered by going on: wait again.
    if (!check_close(m)) script_exhausted();
  }
}

}  // namespace

std::uint8_t ReadKey() {
  Machine& m = current_machine();
  if (m.text.pending_scan) {
    const std::uint8_t scan = *m.text.pending_scan;
    m.text.pending_scan.reset();
    return scan;
  }
  m.poll_skip = 0;
  m.text.idle_polls = 0;
  KeyScript& script = m.session.keys();
  take_front_snapshots(m, script);
  while (script.peek() && std::holds_alternative<Gesture>(*script.peek())) {
    expand_tap(m, script, 0);
    take_front_snapshots(m, script);
  }
  m.session.host().present(m.frame);
  if (const ScriptToken* t = script.peek()) {
    const Key k = std::get<Key>(*t);
    script.pop();
    return deliver(m, k);
  }
  return wait_live_key(m);
}

bool KeyPressed() {
  Machine& m = current_machine();
  Host& host = m.session.host();
  host.pace(pace::cost(pace::Kind::KeyPoll, 1));
  m.yield_if_due();
  check_close(m);
  if (m.text.pending_scan) return true;
  if (m.poll_skip > 0) {
    --m.poll_skip;
    return false;
  }
  KeyScript& script = m.session.keys();
  for (std::size_t i = 0; const ScriptToken* t = script.peek(i);) {
    if (std::holds_alternative<Snap>(*t)) {
      ++i;
    } else if (const Poll* p = std::get_if<Poll>(t)) {
      const long n = p->n;
      script.erase(i);
      if (n > 0) {
        m.poll_skip = n - 1;  // this call is the first of the n
        return false;
      }
    } else {
      // A tap counts as a key waiting: the read that takes it finds its
      // keys on the screen shown then (the one a snapshot before it shows).
      return true;
    }
  }
  if (!m.text.live_keys.empty()) return true;
  if (const auto k = host.poll_key()) {
    m.text.live_keys.push_back(*k);
    m.text.idle_polls = 0;
    return true;
  }
  if (!host.live_keyboard() && ++m.text.idle_polls >= kIdlePollLimit) script_exhausted();
  return false;
}

}  // namespace parta::crt

namespace parta {

bool gesture_key_next() {
  Machine& m = current_machine();
  if (!m.text.live_keys.empty()) return m.text.live_keys.front().follows;
  const ScriptToken* t = m.session.keys().peek();
  const Key* k = t != nullptr ? std::get_if<Key>(t) : nullptr;
  return k != nullptr && k->follows;
}

}  // namespace parta
