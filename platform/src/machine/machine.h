// The emulated machine of one program run. The free functions of graph.h,
// crt.h, dos.h and printer.h act on the current machine, which Session::run
// binds for the run's duration (programs are single-threaded).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "clock/pace_model.h"
#include "dos/dos_state.h"
#include "parta/close_request.h"
#include "parta/frame.h"
#include "parta/session.h"
#include "parta/unsaved_work.h"
#include "text/text_state.h"

namespace parta {

// Thrown by ExitProgram (and by the platform's own stops) to unwind the
// program to Session::run. Programs never catch it.
struct ProgramExit {
  int code;
};

struct GraphicsState {
  int result = 0;  // GraphResult
  int color = 15;
  int fill_pattern = 1;
  int fill_color = 15;
  int vp_x1 = 0, vp_y1 = 0, vp_x2 = 0, vp_y2 = 0;  // viewport, absolute
  bool vp_clip = true;
  int cp_x = 0, cp_y = 0;  // current position, viewport-relative
  int text_h = 0, text_v = 2;
  int text_size = 1;  // each font pixel drawn as text_size x text_size
};

class Machine {
 public:
  Machine(Session& session, const ProgramInfo& program, const std::optional<StartPlace>& place);
  ~Machine();

  Session& session;
  const ProgramInfo& program;
  Frame& frame;  // the session's: a host may still show it after the run
  GraphicsState gfx;
  std::array<std::uint8_t, 0x1000> low_memory{};  // linear 0x0000-0x0FFF

  TextState text;
  ClockState clock;
  SpeakerState speaker;
  RandomState random;
  DosState dos;
  PrinterState printer;

  // The display changed (bumps frame.version) after a call of a kind that
  // did `units` of work (pixels, cells: see pace_model.h).
  void touched(pace::Kind kind = pace::Kind::None, long units = 0);
  // Lets the host handle its events when kYieldIntervalMs of running went by
  // since it last could: a rule of its own, whatever the pace.
  void yield_if_due();
  // PutPixel calls since the last GetPixel (the pace of points depends on it).
  long points_since_screen_read = pace::kNoScreenRead;
  // Set by the keyboard: the next N KeyPressed calls report no key.
  long poll_skip = 0;
  // The line of a checked I/O stop, when the run ended with one (CP866).
  std::string stop_line;
  // The program's answer to a close request, and whether one is being asked.
  std::function<CloseAction()> close_handler;
  bool answering_close = false;
  // What the program would lose if stopped at once (unsaved_work.h).
  std::function<std::optional<UnsavedWork>()> unsaved_work;

 private:
  std::chrono::steady_clock::time_point last_yield_ = std::chrono::steady_clock::now();
  int calls_since_yield_check_ = 0;
};

// The machine of the running program; aborts when none is bound.
Machine& current_machine();
// The same, or nullptr when none is bound.
Machine* running_machine();

// Makes a machine the current one for its lifetime (Session::run).
class MachineBinding {
 public:
  explicit MachineBinding(Machine& machine);
  ~MachineBinding();
  MachineBinding(const MachineBinding&) = delete;
  MachineBinding& operator=(const MachineBinding&) = delete;

 private:
  Machine* previous_;
};

// Back to the colour text mode of cols (40 or 80) x 25 with the full-screen
// window (used by RestoreCrtMode, CloseGraph and TextMode).
void enter_text_mode(Machine& m, int cols);

}  // namespace parta
