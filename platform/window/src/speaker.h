// The PC speaker as a square wave through SDL audio. The audio device is
// opened at the first tone; without one the speaker stays silent.
#pragma once

#include <SDL_audio.h>

#include <atomic>

namespace parta::window {

class Speaker {
 public:
  Speaker() = default;
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void tone(int hz);
  void off();

 private:
  bool open();
  static void SDLCALL fill(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  std::atomic<int> hz_{0};
  int rate_ = 0;
  double phase_ = 0;  // 0 <= phase_ < 1, touched by the audio thread only
};

}  // namespace parta::window
