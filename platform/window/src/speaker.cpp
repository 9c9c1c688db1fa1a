#include "speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace parta::window {
namespace {

constexpr int kRate = 44'100;
constexpr std::int16_t kAmplitude = 2'500;  // quiet: a speaker, not a siren

// Sends what the sound libraries write to stderr (ALSA and its plugins list
// every card they fail to find) to /dev/null while it lives: a missing sound
// device is no news to the user, the speaker just stays silent.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  unavailable_ = true;
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Speaker::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  unavailable_ = false;
  return true;
}

void Speaker::tone(int hz) {
  if (hz <= 0) return off();
  if (!open()) return;
  hz_ = std::min(hz, rate_ / 2);
  SDL_PauseAudioDevice(device_, 0);
}

void Speaker::off() {
  hz_ = 0;
  // Paused, the device costs nothing while the programs are quiet.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void SDLCALL Speaker::fill(void* self, Uint8* stream, int len) {
  auto& s = *static_cast<Speaker*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int count = len / static_cast<int>(sizeof(std::int16_t));
  const int hz = s.hz_.load();
  if (hz <= 0) {
    std::fill(out, out + count, std::int16_t{0});
    return;
  }
  const double step = static_cast<double>(hz) / s.rate_;
  for (int i = 0; i < count; ++i) {
    out[i] = s.phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    s.phase_ += step;
    if (s.phase_ >= 1) s.phase_ -= 1;
  }
}

}  // namespace parta::window
