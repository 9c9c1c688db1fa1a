// Sound, NoSound and Delay, with the optional event log (PARTA_SOUND_LOG):
// one line per event, "sound HZ", "nosound" or "delay MS".
#include <string>

#include "machine/close_request.h"
#include "machine/machine.h"
#include "parta/crt.h"

namespace parta::crt {
namespace {

void log_event(Machine& m, const std::string& line) {
  const auto& file = m.session.settings().sound_log;
  if (!file) return;
  if (!m.speaker.log.is_open()) m.speaker.log.open(*file, std::ios::app);
  m.speaker.log << line << '\n';
  m.speaker.log.flush();
}

}  // namespace

void Sound(int hz) {
  Machine& m = current_machine();
  m.session.host().sound(hz);
  log_event(m, "sound " + std::to_string(hz));
}

void NoSound() {
  Machine& m = current_machine();
  m.session.host().nosound();
  log_event(m, "nosound");
}

void Delay(int ms) {
  Machine& m = current_machine();
  if (ms < 0) ms = 0;
  Host& host = m.session.host();
  host.present(m.frame);
  host.delay(ms);
  m.clock.elapsed_ms += ms;
  log_event(m, "delay " + std::to_string(ms));
  check_close(m);
}

}  // namespace parta::crt
