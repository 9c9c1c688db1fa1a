/*
 * Sets up the machine of one run, tracks which machine is current, and passes display changes on
 * to the host. A binding makes a machine current, and the platform calls reach it through that
 * shared pointer. A display change raises the frame version, is paced, and then gives the host a
 * chance to handle events and close requests.
 */
#include "machine/machine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "machine/close_request.h"
#include "parta/close_request.h"

namespace parta {
namespace {

Machine* g_current = nullptr;

}  // namespace

Machine::Machine(Session& session_, const ProgramInfo& program_,
                 const std::optional<StartPlace>& place)
    : session(session_), program(program_), frame(session_.frame_for_run()) {
  const std::uint64_t version = frame.version;
  // The frame is the session's and outlives this machine, so it is cleared in place.
  frame = Frame{};
  frame.version = version + 1;  // never the number of a picture a host has shown
  enter_text_mode(*this, 80);
  frame.cursor_start = 6;
  frame.cursor_end = 7;
  init_dos(dos, session.settings(), place);
  dos.started = std::time(nullptr);
  sweep_start_dir(dos);
}

Machine::~Machine() = default;

void Machine::touched(pace::Kind kind, long units) {
  ++frame.version;
  Host& host = session.host();
  host.pace(pace::cost(kind, units));
  yield_if_due();
  check_close(*this);
}

void Machine::yield_if_due() {
  // The clock is read every few calls only: drawing calls come in their
  // hundreds of thousands a second.
  if (++calls_since_yield_check_ < 32) return;
  calls_since_yield_check_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_yield_ < std::chrono::milliseconds(kYieldIntervalMs)) return;
  // Stored before the yield, so time spent in the host counts towards the next interval.
  last_yield_ = now;
  deliver_print_reports(session);
  session.host().yield();
}

Machine& current_machine() {
  if (g_current == nullptr) {
    std::fputs("parta: a platform call was made while no program runs\n", stderr);
    std::abort();
  }
  return *g_current;
}

Machine* running_machine() { return g_current; }

bool UnsavedWorkNow() {
  // Calling an empty std::function would throw, hence the test before the call.
  return g_current != nullptr && g_current->unsaved_work && g_current->unsaved_work().has_value();
}

MachineBinding::MachineBinding(Machine& machine) : previous_(g_current) { g_current = &machine; }

// Bindings nest, so they must end in reverse order.
MachineBinding::~MachineBinding() { g_current = previous_; }

void enter_text_mode(Machine& m, int cols) {
  Frame& f = m.frame;
  f.graphics = false;
  f.text_cols = cols;
  for (Cell& c : f.cells) c = Cell{' ', 0x07};
  f.cursor_x = 0;
  f.cursor_y = 0;
  ++f.version;
  TextState& t = m.text;
  // Window edges count from 1, inclusive (1 to 80 for 80 columns), the cursor from 0.
  t.win_left = 1;
  t.win_top = 1;
  t.win_right = cols;
  t.win_bottom = kTextRows;
}

}  // namespace parta
